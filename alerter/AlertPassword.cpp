#include "AlertPassword.h"

#include "runtime/SharedUtility.h"
#include "runtime/SkipOnError.h"

namespace qz7::alerter {

QString AlertPassword::reveal() const {
    QString plain;
    runtime::skipOnError([&] { plain = runtime::SharedUtility::DecipherText(enciphered_, key_); });
    return plain;
}

}  // namespace qz7::alerter
