/*
 * Shows a text as a single elided line while QLabel keeps it whole. The width hint and the painted
 * line both start from asOneLine, and paintEvent draws what shownText returns, so the two agree at
 * any width.
 */
#include "OneLineLabel.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>

namespace qz7::ui {

namespace {

QString asOneLine(QString text) {
    // The pair goes first, else "a\r\nb" would get two blanks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

}  // namespace

OneLineLabel::OneLineLabel(const QString& text, QWidget* parent, Qt::TextElideMode elide)
    : QLabel(text, parent), elide_(elide) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // However long the text, the label never widens its window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* copy = new QAction(QStringLiteral("Copy"), this);
    connect(copy, &QAction::triggered, this, &OneLineLabel::copyWholeText);
    addAction(copy);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // The base constructor does not go through this class's setText, so the tool tip is set here.
    setToolTip(text);
}

void OneLineLabel::setText(const QString& text) {
    QLabel::setText(text);
    setToolTip(text);
}

// Hides QLabel::clear so that the tool tip empties too.
void OneLineLabel::clear() {
    setText(QString());
}

QSize OneLineLabel::sizeHint() const {
    return {fontMetrics().horizontalAdvance(asOneLine(text())) + 2 * margin(),
            minimumSizeHint().height()};
}

QSize OneLineLabel::minimumSizeHint() const {
    return {0, fontMetrics().height() + 2 * margin()};
}

QString OneLineLabel::shownText() const {
    // Takes off both margins, matching the area paintEvent draws in.
    return fontMetrics().elidedText(asOneLine(text()), elide_, contentsRect().width() - 2 * margin());
}

void OneLineLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shownText(), foregroundRole());
}

void OneLineLabel::copyWholeText() const {
    QGuiApplication::clipboard()->setText(text());
}

}  // namespace qz7::ui
