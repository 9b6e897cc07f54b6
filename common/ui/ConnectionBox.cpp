#include "ConnectionBox.h"

#include <QHBoxLayout>
#include <QLineEdit>

#include "db/ConnectionText.h"
#include "db/Error.h"
#include "db/PasswordMask.h"

namespace qz7::ui {

namespace {

bool readable(const QString& text) {
    try {
        db::ConnectionText::parse(text);
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

QHash<QString, QString> passwordsOf(const QString& text) {
    QHash<QString, QString> passwords;
    for (const db::PasswordSpan& span : db::passwordSpans(text))
        passwords.insert(span.path, text.mid(span.start, span.end - span.start));
    return passwords;
}

// The display with each mask that stands for a remembered password replaced by that password.
QString withPasswords(const QString& display, const QHash<QString, QString>& passwords) {
    QString text = display;
    const QList<db::PasswordSpan> spans = db::passwordSpans(display);
    for (auto span = spans.crbegin(); span != spans.crend(); ++span) {
        const int length = span->end - span->start;
        if (display.mid(span->start, length) == db::passwordMask() &&
            passwords.contains(span->path))
            text.replace(span->start, length, passwords.value(span->path));
    }
    return text;
}

}  // namespace

ConnectionBox::ConnectionBox(QWidget* parent) : QWidget(parent), editor_(new QLineEdit(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_);
    setFocusProxy(editor_);
    connect(editor_, &QLineEdit::textEdited, this, &ConnectionBox::displayEdited);
    connect(editor_, &QLineEdit::editingFinished, this, &ConnectionBox::hidePasswords);
}

void ConnectionBox::makeDisplayOnly() {
    editor_->setReadOnly(true);
    editor_->setFocusPolicy(Qt::ClickFocus);
    QPalette colours = editor_->palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Button));
    editor_->setPalette(colours);
}

void ConnectionBox::setText(const QString& text) {
    text_ = text;
    passwords_ = passwordsOf(text);
    showDisplay(db::maskedConnectionText(text));
}

void ConnectionBox::displayEdited(const QString& display) {
    // A mask left where a remembered password was stands for it. In a display that cannot be
    // read the masks may have moved into other values and stay literal until it reads again.
    text_ = withPasswords(display, passwords_);
}

void ConnectionBox::hidePasswords() {
    // The edit is done: its passwords are the ones to keep from now on, and one typed in clear is
    // hidden. A text that cannot be read only adds what was typed in clear: the kept passwords
    // stay for when it reads again.
    const QHash<QString, QString> typed = passwordsOf(text_);
    if (readable(text_)) {
        passwords_ = typed;
    } else {
        for (auto password = typed.cbegin(); password != typed.cend(); ++password)
            if (password.value() != db::passwordMask())
                passwords_.insert(password.key(), password.value());
    }
    const QString display = db::maskedConnectionText(text_);
    if (display != editor_->text()) showDisplay(display);
}

void ConnectionBox::showDisplay(const QString& display) {
    editor_->setText(display);
    editor_->setCursorPosition(0);
}

}  // namespace qz7::ui
