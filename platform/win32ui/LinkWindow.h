#pragma once

#include <windows.h>

namespace platform::win32 {

// Makes a static control a link the keyboard reaches: a tab stop that shows the focus
// rectangle around its text while it has the focus, told to screen readers as a link
// (AccessibleObjects). What opens it is the form's business.
// Throws CallFailed when the system refuses.
void MakeKeyboardLink(HWND label);

} // namespace platform::win32
