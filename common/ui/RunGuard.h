#pragma once

#include <QList>
#include <QPointer>
#include <memory>
#include <utility>
#include <vector>

class QWidget;

namespace qz7::ui {

// Holds a window for the length of one run. A long run lets the window's events through so its
// labels repaint; without this a second click could start a second run, or Close could destroy
// the window under the first. While a guard lives, the given action widgets are disabled and the
// window refuses to close (close requests and Escape are swallowed). The destructor gives every
// action back the state it had before, also when the run ends by an exception, and puts the
// focus back on the action the run took it from. Guards may nest.
class RunGuard {
public:
    RunGuard(QWidget& window, const QList<QWidget*>& actions);
    ~RunGuard();
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    class CloseRefusal;

    std::unique_ptr<CloseRefusal> refusal_;
    // Each action with whether it was disabled by its own setting before the run.
    std::vector<std::pair<QPointer<QWidget>, bool>> actions_;
    QPointer<QWidget> focusBefore_;
    QPointer<QWidget> focusDuring_;
};

}  // namespace qz7::ui
