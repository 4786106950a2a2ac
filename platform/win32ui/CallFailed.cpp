/*
 * Turns a failed Windows call into platform::Exception that carries the call's name and its
 * GetLastError text.
 */
#include "platform/win32ui/CallFailed.h"

#include "platform/ErrorText.h"
#include "platform/rules/Exception.h"

namespace platform::win32 {

void ThrowCallFailed(const char* call) {
    throw Exception(FailedCall(call, "", LastError()));
}

} // namespace platform::win32
