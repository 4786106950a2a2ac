#pragma once

#include <windows.h>

namespace platform::win32 {

// Spends a fixed wait on the window's thread, at least the time given: the window keeps
// painting and answering the system and shows the wait's progress on its taskbar button,
// and every key and mouse message made meanwhile is dropped. It is disabled meanwhile, which
// tells other programs that it is busy, and gets its focus back after. A quit request made
// meanwhile ends the wait's messages and is posted again for the message loop.
void WaitWithWindowAlive(HWND window, unsigned milliseconds);
// The same until the handle (a thread, a process) is signalled, however long that takes; no
// progress shows, since its end is not known.
void WaitWithWindowAlive(HWND window, HANDLE ended);

// Has the window under the mouse, when it is this window or one of its children, choose its
// cursor again, as a move of the mouse would.
void RefreshCursor(HWND window);

} // namespace platform::win32
