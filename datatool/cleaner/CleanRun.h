#pragma once

#include <QString>
#include <QStringList>

namespace qz7::cleaner {

// The texts a cleaning run shows.
inline const QString kConfirmQuestion =
    QStringLiteral("Are you sure to clear FKEY, PKEY, INDEX in this connection ?");
inline const QString kStartRemark = QStringLiteral("Start Processing...");
inline const QString kDoneMessage = QStringLiteral("ประมวลผลเสร็จเรียบร้อย");

// Where a run asks, shows its times, log and remark, and lets the window repaint: the window's
// controls and prompts, or the terminal of `qz7 clean`.
class CleanSink {
public:
    enum class Question {
        Confirm,       // the first question: Yes/No with the critical icon
        Irreversible,  // the second question of an engine that cannot undo a partly done run
    };

    virtual ~CleanSink() = default;
    virtual bool ask(const QString& question, Question kind) = 0;
    virtual void
    showStartTime() = 0;  // the start time shows the present time; the end time empties
    virtual void showEndTime() = 0;
    virtual void busy(bool on) = 0;  // the busy pointer for the whole program
    virtual void remark(const QString& text) = 0;
    virtual void log(const QString& line) = 0;  // one line, newest last; the window puts it on top
    virtual void pump() = 0;                    // the window repaints
    virtual void message(const QString& text, bool error) = 0;
    // A run begins: what an earlier run left on show (its log, its remark) goes.
    virtual void newRun() {}
};

struct CleanOptions {
    QString programFolder;  // where the undo script goes
    QString homeFolder;     // where it goes when the program folder cannot be written
};

struct CleanResult {
    enum class Outcome {
        NotStarted,  // No to the first question, or no connection text: nothing happened
        Stopped,     // No to the second question: nothing was changed
        Done,
        Failed,
    };
    Outcome outcome = Outcome::NotStarted;
    int removed = 0;  // keys and indexes removed (for a failed run: before the failure)
    // What a failed run leaves changed because its engine cannot undo it, one line each: the
    // removals before the failure, MySQL's AUTO_INCREMENT given up. Empty when it changed nothing.
    QStringList keptChanges;
    QString undoScript;  // path of the undo script; empty when nothing was to be removed
    QString error;       // the failure's description
};

// One cleaning run on the database the connection text names: the question, the start time,
// the busy pointer, then in one transaction every foreign key, every remaining key and every
// remaining index of every table, each logged before it goes, and the commit; the end time and
// the completion message. An undo script is written before the first removal. Any failure rolls
// back, shows its description and leaves the end time empty. Never throws.
CleanResult runClean(const QString& connectionText, const CleanOptions& options, CleanSink& sink);

}  // namespace qz7::cleaner
