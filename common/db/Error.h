#pragma once

#include <QString>
#include <stdexcept>

#include "ErrorCodes.h"

namespace qz7::db {

// The one error type of the connection layer: a number, a readable text and the source that
// raised it (the backend and, where there is one, the file or server). Texts never carry a
// password; they name the data source instead.
class Error : public std::runtime_error {
public:
    Error(int number, const QString& text, const QString& source = QString())
        : std::runtime_error(text.toStdString()), number_(number), text_(text), source_(source) {}

    int number() const { return number_; }
    const QString& text() const { return text_; }
    const QString& source() const { return source_; }

private:
    int number_;
    QString text_;
    QString source_;
};

}  // namespace qz7::db
