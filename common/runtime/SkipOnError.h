#pragma once

#include <exception>
#include <utility>

namespace qz7::runtime {

// Runs one step of the alerter's runtime and gives whether it succeeded. A step that fails with
// any error of the connection layer (db::Error), the cipher (CipherError) or the library (all of
// them std::exception) is skipped without a message, so the caller goes on with its next step.
template <typename Step>
bool skipOnError(Step&& step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace qz7::runtime
