#pragma once

#include <QString>
#include <stdexcept>

namespace qz7::crypto {

// Raised when a value cannot be deciphered: not produced by encipherText, tampered with, or
// enciphered under another key.
class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// AES-256-GCM under a key derived from keyText with PBKDF2-HMAC-SHA256 and a fresh random salt.
// The result is printable ASCII ("Q7C1:" and base64), so a text column holds it.
QString encipherText(const QString& plain, const QString& keyText);
QString decipherText(const QString& enciphered, const QString& keyText);

}  // namespace qz7::crypto
