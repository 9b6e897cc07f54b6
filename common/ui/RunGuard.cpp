#include "RunGuard.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWidget>

namespace qz7::ui {

// Swallows the window's close requests (the title bar's close, close()) and Escape, which a
// dialog turns into reject() without a close event.
class RunGuard::CloseRefusal : public QObject {
public:
    explicit CloseRefusal(QWidget& window) : window_(&window) { window.installEventFilter(this); }
    ~CloseRefusal() override {
        if (window_) window_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    }

private:
    QPointer<QWidget> window_;
};

RunGuard::RunGuard(QWidget& window, const QList<QWidget*>& actions)
    : refusal_(std::make_unique<CloseRefusal>(window)), focusBefore_(window.focusWidget()) {
    actions_.reserve(actions.size());
    for (QWidget* action : actions) {
        // Only the action's own setting counts, not a disabled parent's.
        actions_.emplace_back(action, action->testAttribute(Qt::WA_ForceDisabled));
        action->setEnabled(false);
    }
    // Disabling the focused action moves the focus on; remember where, to tell whether the user
    // put it somewhere else during the run.
    focusDuring_ = window.focusWidget();
}

RunGuard::~RunGuard() {
    for (const auto& [action, wasDisabled] : actions_)
        if (action) action->setEnabled(!wasDisabled);
    if (focusBefore_ && focusBefore_->isEnabled() && focusBefore_->window()->focusWidget() == focusDuring_)
        focusBefore_->setFocus();
}

}  // namespace qz7::ui
