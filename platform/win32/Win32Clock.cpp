/*
 * Sleeps through the application's Wait, which keeps a running window alive when called on its
 * thread.
 */
#include "platform/win32/Win32Clock.h"

#include "platform/win32/Win32Application.h"

namespace platform {

void Win32Clock::Sleep(unsigned milliseconds) {
    m_application.Wait(milliseconds);
}

} // namespace platform
