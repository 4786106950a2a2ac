/*
 * Turns a failed Win32 call into an Exception that names the call and gives the system's text for
 * the thread's last error.
 */
#include "platform/win32/CallFailed.h"

#include "platform/Exception.h"
#include "platform/win32/WideText.h"

#include <windows.h>

#include <string>

namespace platform::win32 {

void ThrowCallFailed(const char* call) {
    throw Exception(std::string(call) + ": " + ErrorText(::GetLastError()));
}

} // namespace platform::win32
