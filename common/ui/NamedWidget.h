#pragma once

#include <QLatin1String>
#include <QPushButton>
#include <QString>

namespace qz7::ui {

// Windows name each control after its given name, so tests and tools find it with findChild.
template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

template <typename Widget>
Widget* named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// A push button of a tool window. Enter in a text box must never press it, so it is not an
// automatic default button.
inline QPushButton* actionButton(const char* caption, const char* name, QWidget* parent) {
    auto* button = named(new QPushButton(QString::fromUtf8(caption), parent), name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace qz7::ui
