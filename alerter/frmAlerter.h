#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "Clock.h"
#include "ErpClientLaunch.h"
#include "TaskRun.h"

class QHBoxLayout;
class QTreeWidget;

namespace qz7::alerter {

// The pump of a real slide: lets pending events run, and goes on letting them run until a
// minimum time per step has passed, so that the slide can be seen on a fast machine.
void paceSlideStep();

// What the pop-up works with.
struct AlertWindowParts {
    Clock& clock;
    QString programFolder;                        // the ERP client lies there
    std::function<QString()> commandConnection;   // the kept CommandConnection at the time of use
    ProgramStarter startProgram;
    // Lets pending events run between two steps of the slide.
    std::function<void()> pump;
    // Tells the user why a double-click started nothing they must act on (a password to enter again).
    std::function<void(const QString&)> warn;
};

// The alert pop-up: one row in ListView1, slid up at the lower right of the primary screen by
// DOANI, hidden by its timer Timer1; a double-click on the row starts the ERP client. The close
// box unloads it (the window is deleted; the next run loads a fresh one).
// The row's password is kept beside the list, never in it, and only handed to the ERP client.
class frmAlerter : public QWidget {
    Q_OBJECT

public:
    explicit frmAlerter(AlertWindowParts parts, QWidget* parent = nullptr);
    ~frmAlerter() override;

    void clearRows();
    void addRow(const AlertRow& row);
    // A delay above 0 arms Timer1 with it and restarts its count; otherwise Timer1 is disabled.
    void armHideTimer(qint32 milliseconds);

    // Places the window just below the bottom edge of the primary screen, rightSpace twips from
    // its right edge, and slides it up in 25-twip steps until its bottom stands more than
    // bottomSpace twips above the screen's bottom edge, letting events run after each step.
    void DOANI();
    // Puts the window where a slide starts, so that showing it does not flash it elsewhere first.
    void placeBelowScreen();
    // Starts the ERP client for the row named by selectedKey.
    void RUNNow();

    // Twips; the slide holds both to the screen, so a task cannot ask for the window off its top or
    // sides (nor for a slide of millions of steps).
    qint32 bottomSpace = 0;
    qint32 rightSpace = 0;
    qint32 autohide = 0;     // milliseconds
    QString selectedKey;     // "K-" + TALTID of the row last clicked

    const Timer& timer1() const { return *Timer1; }
    // Where the slide has put the window's outer top-left corner, in twips of the primary screen.
    QPoint placeInTwips() const { return {left_, top_}; }
    // Closed: it is deleted as soon as the event loop gets there and must not be shown again.
    bool isUnloaded() const { return unloaded_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    QHBoxLayout* createCaptionBar(QWidget* frame);
    void fitColumns();
    void ListView1_Click();
    void ListView1_DblClick();
    void Timer1_Timer() { hide(); }
    void place();
    int outerHeightInTwips() const;
    int leftInTwips() const;
    int heldBottomSpace() const;

    QTreeWidget* ListView1 = nullptr;
    std::unique_ptr<Timer> Timer1;

    AlertWindowParts parts_;
    std::map<QString, AlertPassword> passwords_;  // the hidden row data, by row key
    int left_ = 0;  // the window's Left and Top, twips; the slide moves Top
    int top_ = 0;
    bool unloaded_ = false;
};

}  // namespace qz7::alerter
