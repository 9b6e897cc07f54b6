#pragma once

#include <QString>

namespace qz7::alerter {

// The ERP password an alert row carries for the ERP client's command line. The row keeps it as
// the task store holds it, enciphered, and it is deciphered only when the client is started, so
// no row that is merely shown holds the plain text. It has no text form of its own: nothing can
// print, log or display it by accident.
class AlertPassword {
public:
    AlertPassword() = default;
    AlertPassword(QString enciphered, QString key) : enciphered_(std::move(enciphered)), key_(std::move(key)) {}

    // The password as typed in the editor; empty when it cannot be deciphered (then the client is
    // started with an empty password).
    QString reveal() const;

private:
    QString enciphered_;
    QString key_;
};

}  // namespace qz7::alerter
