#pragma once

#include <string>

namespace platform::posix {

// Windows error codes this host's failures are reported as, where a Windows program would
// meet them.
inline constexpr int errorFileNotFound = 2;
inline constexpr int errorPathNotFound = 3;
inline constexpr int errorAccessDenied = 5;
inline constexpr int errorNotEnoughMemory = 8;
inline constexpr int errorDirectory = 267; // "the directory name is invalid"

// The Windows error code that a call on `path` failing with the errno `error` would have
// given on Windows: a missing file in an existing folder is 2, a missing folder on the way
// to it, or a path through a file, 3.
int WindowsErrorCode(int error, const std::string& path);

} // namespace platform::posix
