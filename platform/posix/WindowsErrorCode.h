#pragma once

#include "platform/WindowsErrorCodes.h"

#include <string>

namespace platform::posix {

// The Windows error code that a call on `path` failing with the errno `error` would have
// given on Windows: a missing file in an existing folder is 2, a missing folder on the way
// to it, or a path through a file, 3.
int WindowsErrorCode(int error, const std::string& path);

} // namespace platform::posix
