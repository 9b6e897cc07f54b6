#pragma once

#include <QLabel>
#include <QString>

namespace qz7::ui {

// A status label that keeps to one line whatever it is given: a text wider than the label gives
// way with "…" (at its end or in its middle), line breaks show as a blank. text() stays the whole
// text; setText makes it the tool tip too, and the context menu's Copy copies it.
class OneLineLabel : public QLabel {
    Q_OBJECT

public:
    explicit OneLineLabel(const QString& text, QWidget* parent = nullptr,
                          Qt::TextElideMode elide = Qt::ElideRight);

    // Hides QLabel::setText: the tool tip follows the text.
    void setText(const QString& text);
    void clear();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The line as painted at the label's present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void copyWholeText() const;

    Qt::TextElideMode elide_;
};

}  // namespace qz7::ui
