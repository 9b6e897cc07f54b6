/*
 * Deciphers a task's stored password; an empty stored value yields an empty password without
 * calling the decipherer.
 */
#include "AlertPassword.h"

#include "runtime/SharedUtility.h"
#include "runtime/SkipOnError.h"

namespace qz7::alerter {

std::optional<QString> decipherTaskPassword(const QString& enciphered, const QString& key) {
    if (enciphered.isEmpty()) return QString();
    std::optional<QString> plain;
    // If deciphering throws, the assignment is skipped and plain stays nullopt.
    runtime::skipOnError([&] { plain = runtime::SharedUtility::DecipherText(enciphered, key); });
    return plain;
}

std::optional<QString> AlertPassword::reveal() const {
    return decipherTaskPassword(enciphered_, key_);
}

}  // namespace qz7::alerter
