/*
 * Runs a user action, turns an exception it throws into a critical message, and keeps the wait
 * cursor's pushes and pops in balance.
 */
#include "frmHandlerBoundary.h"

#include <QApplication>
#include <exception>

#include "db/Error.h"
#include "ui/Prompts.h"

namespace qz7::datatool {

void BusyCursor::on() {
    // Qt stacks override cursors, so a second push would need a second restore.
    if (on_) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    on_ = true;
}

void BusyCursor::off() {
    if (!on_) return;
    QApplication::restoreOverrideCursor();
    on_ = false;
}

void runHandler(ui::Prompts& prompts, BusyCursor& cursor, const std::function<void()>& action) {
    QString report;
    try {
        action();
        return;
    } catch (const db::Error& error) {
        // The layer's texts name the data source, never a password.
        report = QStringLiteral("Error %1: %2").arg(error.number()).arg(error.text());
    } catch (const std::exception& error) {
        report = QStringLiteral("Error: ") + QString::fromLocal8Bit(error.what());
    }
    // Before the message, so the prompt does not appear under the wait cursor.
    cursor.off();
    prompts.message(report, ui::Prompts::Icon::Critical);
}

}  // namespace qz7::datatool
