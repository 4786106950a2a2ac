#pragma once

#include <string>
#include <string_view>

namespace platform {

// The code of the last failed system call of this thread: errno on POSIX, GetLastError() on
// Windows.
int LastError();

// The system's words for one of this host's error codes (an errno on POSIX; a GetLastError
// or Winsock code on Windows, followed by the code), for messages.
std::string ErrorText(int code);

// What failed, for messages: the system call, what it was given and the system's words,
// as "CopyFileW(a.ini, c:\b.ini): Access is denied (5)"; a call given no path is named
// alone, as "GetTempPathW: ...".
std::string FailedCall(std::string_view call, std::string_view path, int code);

} // namespace platform
