#pragma once

#include <windows.h>

namespace platform::win32 {

// The pixels per inch the window is drawn at: its monitor's where the system says so per
// window (Windows 10 1607 on), the system's otherwise (Windows 7 and 8.1).
int DpiOf(HWND window);

// The outer size of a window whose client area is the given size at the given density.
SIZE FrameSizeFor(SIZE client, DWORD style, DWORD exStyle, int dpi);

} // namespace platform::win32
