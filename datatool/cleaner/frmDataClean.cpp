#include "frmDataClean.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <exception>

#include "db/Error.h"
#include "frmCaptions.h"
#include "frmClockText.h"
#include "runtime/SharedUtility.h"
#include "ui/NamedWidget.h"
#include "ui/ConnectionBox.h"
#include "ui/OneLineLabel.h"
#include "ui/Prompts.h"
#include "ui/RunGuard.h"
#include "ui/Twips.h"

namespace qz7::datatool {

using ui::actionButton;
using ui::named;

namespace {

// A time label is narrower than a long date format in the system's face: the face shrinks (to
// 6 points at the least) until date and time fit, so the seconds stay readable.
void showTime(QLabel& label, const QString& text) {
    QFont face = label.parentWidget()->font();
    label.setFont(face);
    while (QFontMetrics(face).horizontalAdvance(text) > label.width() && face.pointSizeF() > 6) {
        face.setPointSizeF(face.pointSizeF() - 0.5);
        label.setFont(face);
    }
    label.setText(text);
}

}  // namespace

frmDataClean::frmDataClean(ui::Prompts& prompts, QString programFolder, QWidget* parent)
    : QDialog(parent), prompts_(prompts), programFolder_(std::move(programFolder)) {
    setObjectName(QStringLiteral("frmDataClean"));
    setWindowTitle(QStringLiteral("Database Cleaner"));
    // The controls' places were fitted to captions and times in an 8 point face.
    QFont face = font();
    face.setPointSize(8);
    setFont(face);
    createControls();
    load();
    connectActions();
}

frmDataClean::~frmDataClean() = default;

// Positions are left, top, width, height in twips; the inner area is 10875 by 7320.
void frmDataClean::createControls() {
    txtConnectionString = named(new ui::ConnectionBox(this), "txtConnectionString");
    Text1 = named(new QPlainTextEdit(this), "Text1");
    Text1->setUndoRedoEnabled(false);

    const struct {
        QPushButton* frmDataClean::*member;
        const char* name;
        const char* caption;
    } buttons[] = {
        {&frmDataClean::cmdSelectSource, "cmdSelectSource", "..."},
        {&frmDataClean::cmdGenScript, "cmdGenScript", "Clear PK,INDEX,Relation Now"},
        {&frmDataClean::cmdClear, "cmdClear", "Clear List"},
        {&frmDataClean::cmdClose, "cmdClose", "Close"},
    };
    for (const auto& spec : buttons) {
        auto* button = actionButton(spec.caption, spec.name, this);
        this->*spec.member = button;
    }

    const struct {
        QLabel* frmDataClean::*member;
        const char* name;
        const char* text;
    } labels[] = {
        {&frmDataClean::lblTotal, "lblTotal", "Total:"},
        {&frmDataClean::lblStartTime, "lblStartTime", ""},
        {&frmDataClean::lblEndTime, "lblEndTime", ""},
    };
    for (const auto& spec : labels)
        this->*spec.member = named(new QLabel(QString::fromUtf8(spec.text), this), spec.name);
    // A remark that names the undo script is wider than the label: its middle gives way, the
    // whole text is in the tool tip.
    lblRemark = named(new ui::OneLineLabel(QStringLiteral("Remark:"), this, Qt::ElideMiddle),
                      "lblRemark");

    const struct {
        QWidget* widget;
        int left, top, width, height;
    } places[] = {
        {txtConnectionString, 120, 120, 7455, 375}, {cmdSelectSource, 7560, 120, 375, 375},
        {cmdGenScript, 8040, 120, 2655, 375},       {Text1, 120, 600, 10575, 5895},
        {lblTotal, 240, 6600, 6855, 255},           {lblRemark, 240, 6960, 6855, 255},
        {cmdClear, 7440, 6600, 1575, 375},          {cmdClose, 9120, 6600, 1575, 375},
        {lblStartTime, 7440, 7080, 1575, 255},      {lblEndTime, 9240, 7080, 1455, 255},
    };
    for (const auto& place : places)
        place.widget->setGeometry(
            ui::twipsRect(place.left, place.top, place.width, place.height, *this));
    resize(ui::twipsToPixels(QSize(10875, 7320), *this));
}

void frmDataClean::load() {
    runtime::SharedUtility::WindowStartup();
    setWindowTitle(toolCaption(windowTitle()));
    lblStartTime->clear();
    lblEndTime->clear();
}

void frmDataClean::connectActions() {
    const std::pair<QPushButton * frmDataClean::*, void (frmDataClean::*)()> actions[] = {
        {&frmDataClean::cmdSelectSource, &frmDataClean::cmdSelectSource_Click},
        {&frmDataClean::cmdGenScript, &frmDataClean::cmdGenScript_Click},
        {&frmDataClean::cmdClear, &frmDataClean::cmdClear_Click},
        {&frmDataClean::cmdClose, &frmDataClean::cmdClose_Click},
    };
    for (const auto& [button, handler] : actions)
        connect(this->*button, &QPushButton::clicked, this, handler);
}

// The data link replaces the text only when the user confirms it; a failing prompt shows its
// error and leaves the text as it was.
void frmDataClean::cmdSelectSource_Click() {
    QString report;
    try {
        if (const std::optional<QString> text = prompts_.dataLink())
            txtConnectionString->setText(*text);
        return;
    } catch (const db::Error& error) {
        report = QStringLiteral("Error #%1\r\n%2\r\n%3")
                     .arg(error.number())
                     .arg(error.text(), error.source());
    } catch (const std::exception& error) {
        report = QStringLiteral("Error #0\r\n%1\r\n%2")
                     .arg(QString::fromLocal8Bit(error.what()), QStringLiteral("DataLinkPrompt"));
    }
    prompts_.message(report);
}

void frmDataClean::cmdGenScript_Click() {
    // The run lets events through after every log line: meanwhile no button works and the window
    // does not close.
    const ui::RunGuard guard(*this, {cmdSelectSource, cmdGenScript, cmdClear, cmdClose});
    // The run reports its own failures; the boundary catches what a prompt itself may throw.
    runHandler(prompts_, cursor_, [this] {
        cleaner::runClean(txtConnectionString->text(), {programFolder_, QDir::homePath()}, *this);
    });
}

void frmDataClean::cmdClear_Click() {
    Text1->clear();
}

void frmDataClean::cmdClose_Click() {
    close();
}

// No is the default of both questions: Enter must not remove every key.
bool frmDataClean::ask(const QString& question, Question kind) {
    const bool confirm = kind == Question::Confirm;
    return prompts_.question(question, ui::Prompts::Buttons::YesNo, ui::Prompts::Answer::No,
                             confirm ? ui::Prompts::Icon::Critical : ui::Prompts::Icon::Warning) ==
           ui::Prompts::Answer::Yes;
}

void frmDataClean::showStartTime() {
    showTime(*lblStartTime, nowText());
    lblEndTime->clear();
}

void frmDataClean::showEndTime() {
    showTime(*lblEndTime, nowText());
}

void frmDataClean::busy(bool on) {
    if (on)
        cursor_.on();
    else
        cursor_.off();
}

void frmDataClean::remark(const QString& text) {
    lblRemark->setText(text);
}

void frmDataClean::newRun() {
    Text1->clear();
    lblRemark->setText(QStringLiteral("Remark:"));
}

// The newest line goes on top.
void frmDataClean::log(const QString& line) {
    QTextCursor cursor(Text1->document());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(line + u'\n');
}

void frmDataClean::pump() {
    QCoreApplication::processEvents();
}

// A failure's first line stays as the remark once its message is closed.
void frmDataClean::message(const QString& text, bool error) {
    if (error) remark(QStringLiteral("Stopped by an error: ") + text.section(QStringLiteral("\r\n"), 0, 0));
    prompts_.message(text, error ? ui::Prompts::Icon::Critical : ui::Prompts::Icon::None);
}

}  // namespace qz7::datatool
