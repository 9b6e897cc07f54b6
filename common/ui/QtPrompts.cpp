#include "QtPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "DataLinkPrompt.h"

namespace qz7::ui {

namespace {

QMessageBox::Icon boxIcon(Prompts::Icon icon) {
    switch (icon) {
        case Prompts::Icon::None: return QMessageBox::NoIcon;
        case Prompts::Icon::Information: return QMessageBox::Information;
        case Prompts::Icon::Warning: return QMessageBox::Warning;
        case Prompts::Icon::Critical: return QMessageBox::Critical;
        case Prompts::Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton boxButton(Prompts::Answer answer) {
    switch (answer) {
        case Prompts::Answer::Yes: return QMessageBox::Yes;
        case Prompts::Answer::No: return QMessageBox::No;
        case Prompts::Answer::Ok: return QMessageBox::Ok;
        case Prompts::Answer::Cancel: return QMessageBox::Cancel;
    }
    return QMessageBox::NoButton;
}

QMessageBox::StandardButtons boxButtons(Prompts::Buttons buttons) {
    return buttons == Prompts::Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                              : QMessageBox::Ok | QMessageBox::Cancel;
}

Prompts::Answer answerOf(int clicked, Prompts::Buttons buttons) {
    if (buttons == Prompts::Buttons::YesNo) return clicked == QMessageBox::Yes ? Prompts::Answer::Yes : Prompts::Answer::No;
    return clicked == QMessageBox::Ok ? Prompts::Answer::Ok : Prompts::Answer::Cancel;
}

// A message box sizes itself to its text, so a short text ("Process done") would leave the program
// title cut in the title bar. A spacer under the text makes room for the title and the title
// bar's buttons.
void makeRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    constexpr int kTitleBarButtons = 120;
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

QtPrompts::QtPrompts(QString title, QWidget* parent) : title_(std::move(title)), parent_(parent) {}

QWidget* QtPrompts::owner() const { return parent_ ? parent_.data() : QApplication::activeWindow(); }

void QtPrompts::message(const QString& text, Icon icon) {
    QMessageBox box(boxIcon(icon), title_, text, QMessageBox::Ok, owner());
    box.setTextFormat(Qt::PlainText);  // error texts may hold '<' and must show as written
    makeRoomForTitle(box);
    box.exec();
}

Prompts::Answer QtPrompts::question(const QString& text, Buttons buttons, Answer defaultButton, Icon icon) {
    QMessageBox box(boxIcon(icon), title_, text, boxButtons(buttons), owner());
    box.setTextFormat(Qt::PlainText);
    makeRoomForTitle(box);
    box.setDefaultButton(boxButton(defaultButton));
    // Escape and the close box give the negative button, whichever one is the default.
    box.setEscapeButton(buttons == Buttons::YesNo ? QMessageBox::No : QMessageBox::Cancel);
    return answerOf(box.exec(), buttons);
}

QString QtPrompts::saveFileName(const QString& proposedName, const QString& filter) {
    const QString chosen = QFileDialog::getSaveFileName(owner(), QString(), proposedName, filter);
    return chosen.isEmpty() ? proposedName : chosen;
}

std::optional<QString> QtPrompts::dataLink() {
    if (dataLinkDialog_) return dataLinkDialog_(owner());
    // The test result is reported over the data-link dialog itself, the active window by then,
    // rather than over this prompt's parent that lies beneath it.
    QtPrompts overDialog(title_);
    return DataLinkPrompt::ask(overDialog, title_, owner());
}

int QtPrompts::pickCompany(const QString& configConnectionText) {
    if (!companyDialog_) return 0;
    return companyDialog_(owner(), configConnectionText);
}

}  // namespace qz7::ui
