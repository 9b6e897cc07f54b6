#pragma once

#include <QString>
#include <optional>

namespace qz7::alerter {

// The ERP password an alert row carries for the ERP client's command line. The row keeps it as
// the task store holds it, enciphered, and it is deciphered only when the client is started, so
// no row that is merely shown holds the plain text. It has no text form of its own: nothing can
// print, log or display it by accident.
class AlertPassword {
public:
    AlertPassword() = default;
    AlertPassword(QString enciphered, QString key) : enciphered_(std::move(enciphered)), key_(std::move(key)) {}

    // The password as typed in the editor (empty when the task has none); nothing when the stored
    // value cannot be deciphered, e.g. after the store password changed under an older version.
    std::optional<QString> reveal() const;

private:
    QString enciphered_;
    QString key_;
};

// The password a task keeps, deciphered with key; empty when the task keeps none, nothing when
// the stored value cannot be deciphered. Never an empty text in place of a password it lost.
std::optional<QString> decipherTaskPassword(const QString& enciphered, const QString& key);

}  // namespace qz7::alerter
