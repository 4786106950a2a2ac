/*
 * Joins the call, its path in parentheses and the system's words for code.
 */
#include "platform/ErrorText.h"

namespace platform {

std::string FailedCall(std::string_view call, std::string_view path, int code) {
    return std::string(call) + "(" + std::string(path) + "): " + ErrorText(code);
}

} // namespace platform
