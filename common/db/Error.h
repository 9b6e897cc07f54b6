#pragma once

#include <QString>
#include <stdexcept>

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

// Numbers for errors raised by the layer itself rather than by a database engine.
namespace errc {
constexpr int kBadConnectionText = 3001;
constexpr int kUnknownProvider = 3706;  // ADO's "provider cannot be found"
constexpr int kFileMissing = 3044;      // Jet's "not a valid path"
constexpr int kWrongPassword = 3031;    // Jet's "not a valid password"
constexpr int kReadOnlySource = 3027;   // Jet's "database or object is read-only"
constexpr int kNotSupported = 3251;     // ADO's "operation not supported by the provider"
constexpr int kNoSuchColumn = 3265;     // ADO's "item cannot be found in the collection"
constexpr int kDriverMissing = 3706;
constexpr int kLockedByAnother = 3260;    // Jet's "currently locked by another user"
constexpr int kSeveralStatements = 3219;  // ADO's "operation is not allowed in this context"
constexpr int kDamagedFile = 3049;   // Jet's "cannot open database ... may be corrupt"
constexpr int kNotADatabase = 3343;  // Jet's "unrecognized database format"
}  // namespace errc

}  // namespace qz7::db
