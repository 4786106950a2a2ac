/*
 * Formats a failed system call as "call(path): text", leaving out the parentheses when path is
 * empty.
 */
#include "platform/ErrorText.h"

namespace platform {

std::string FailedCall(std::string_view call, std::string_view path, int code) {
    const std::string what =
        path.empty() ? std::string(call) : std::string(call) + "(" + std::string(path) + ")";
    return what + ": " + ErrorText(code);
}

} // namespace platform
