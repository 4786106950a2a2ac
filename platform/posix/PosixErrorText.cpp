/*
 * Reports errno as the last error, with strerror's text.
 */
#include "platform/ErrorText.h"

#include <cerrno>
#include <cstring>

namespace platform {

int LastError() {
    return errno;
}

std::string ErrorText(int code) {
    return std::strerror(code);
}

} // namespace platform
