#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

#include "AlertPassword.h"
#include "KeptConnections.h"

namespace qz7::alerter {

// The columns of an alert row in the pop-up's list.
enum AlertColumn {
    kAlertTaskId = 0,       // the row text
    kAlertCompanyName = 1,
    kAlertCompanyId = 2,    // "DTSID"
    kAlertBranch = 3,
    kAlertCommandName = 4,
    kAlertCommandName2 = 5,
    kAlertCommandCode = 6,
    kAlertUserName = 7,
    kAlertNote = 8,
    kAlertColumnCount = 9,
};

// The one ERP command an alert names, and the note it carries.
inline const QString kAlertCommandAlias = QStringLiteral("PURPOAPPROVE");
inline const QString kAlertNoteText = QStringLiteral(" 2 Documents");

// A run's row for the pop-up.
struct AlertRow {
    QString key;          // "K-" + TALTID
    QStringList columns;  // kAlertColumnCount texts
    AlertPassword password;  // hidden: never shown in the list
};

// What a run hands the pop-up.
struct AlertRun {
    AlertRow row;
    qint32 bottomSpace = 0;  // twips
    qint32 rightSpace = 0;   // twips
    qint32 autohide = 0;     // milliseconds, 0: stay
};

// The task run without its window: reads task TALTID, stamps it (TALTLastRun = now in whole
// seconds, TALTRunCount one more, stopping at 32767) and builds its alert row, the password
// keyed with cipherKey. Nothing when the task does not exist or cannot be read; every other step
// that fails is skipped (a failed stamp still gives the row, a failed lookup an empty column).
std::optional<AlertRun> runTask(qint32 TALTID, const KeptConnections& kept, const QDateTime& now,
                                const QString& cipherKey);

// The run count after one more run: an empty count is 0; the 16-bit column stops at 32767.
qint32 nextRunCount(const QVariant& runCount);

// The longest a pop-up stays before it hides by itself: a day.
constexpr qint32 kLongestAutohideMs = 24 * 60 * 60 * 1000;

// |minutes| × 60 × 1000 as whole milliseconds, at most kLongestAutohideMs; an empty value or one
// that is no number is 0.
qint32 autohideMilliseconds(const QVariant& minutes);

}  // namespace qz7::alerter
