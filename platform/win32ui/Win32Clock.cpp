/*
 * Sleeps through the application, which keeps the window alive on its thread.
 */
#include "platform/win32ui/Win32Clock.h"

#include "platform/win32ui/Win32Application.h"

namespace platform {

void Win32Clock::Sleep(unsigned milliseconds) {
    m_application.Wait(milliseconds);
}

} // namespace platform
