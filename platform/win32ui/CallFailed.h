#pragma once

namespace platform::win32 {

// A Windows call the window cannot do without has failed: throws platform::Exception naming
// the call, with the system's words for its GetLastError code.
[[noreturn]] void ThrowCallFailed(const char* call);

} // namespace platform::win32
