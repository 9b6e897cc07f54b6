#include "ConnectionBox.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <optional>

#include "db/ConnectionText.h"
#include "db/Error.h"

namespace qz7::ui {

namespace {

using db::ConnectionText;

std::optional<ConnectionText> parsed(const QString& text) {
    try {
        return ConnectionText::parse(text);
    } catch (const db::Error&) {
        return std::nullopt;
    }
}

QHash<QString, QString> passwordsOf(const ConnectionText& text) {
    QHash<QString, QString> passwords;
    for (const auto& [key, value] : text.items())
        if (ConnectionText::isPasswordKey(key)) passwords.insert(key.toLower(), value);
    return passwords;
}

// The text as the box shows it: unchanged when there is no password to hide (the user's own
// spelling stays), else rebuilt with every password value masked.
QString displayOf(const QString& text) {
    std::optional<ConnectionText> connection = parsed(text);
    if (!connection) return text;
    bool masked = false;
    for (const auto& [key, value] : connection->items()) {
        if (ConnectionText::isPasswordKey(key) && !value.isEmpty()) {
            connection->set(key, ConnectionBox::mask());
            masked = true;
        }
    }
    return masked ? connection->toString() : text;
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

QString ConnectionBox::mask() {
    return QStringLiteral("********");
}

void ConnectionBox::setText(const QString& text) {
    text_ = text;
    const std::optional<ConnectionText> connection = parsed(text);
    passwords_ = connection ? passwordsOf(*connection) : QHash<QString, QString>();
    showDisplay(displayOf(text));
}

void ConnectionBox::displayEdited(const QString& display) {
    std::optional<ConnectionText> connection = parsed(display);
    if (!connection) {
        // Unreadable while the user types: the real text is what is shown, which holds masks at
        // most; the remembered passwords come back once the text reads again.
        text_ = display;
        return;
    }
    bool restored = false;
    for (const auto& [key, value] : connection->items()) {
        if (!ConnectionText::isPasswordKey(key)) continue;
        const QString lower = key.toLower();
        if (value == mask() && passwords_.contains(lower)) {
            connection->set(key, passwords_.value(lower));
            restored = true;
        }
    }
    text_ = restored ? connection->toString() : display;
}

void ConnectionBox::hidePasswords() {
    // The edit is done: its passwords are the ones to keep from now on, and one typed in clear is
    // hidden. Half-typed values never replace the kept passwords.
    if (const std::optional<ConnectionText> connection = parsed(text_))
        passwords_ = passwordsOf(*connection);
    const QString display = displayOf(text_);
    if (display != editor_->text()) showDisplay(display);
}

void ConnectionBox::showDisplay(const QString& display) {
    editor_->setText(display);
    editor_->setCursorPosition(0);
}

}  // namespace qz7::ui
