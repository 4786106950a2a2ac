#pragma once

#include "platform/Window.h"
#include "platform/win32ui/ControlWindows.h"

#include <windows.h>

namespace platform::win32 {

// The pixel size of a button's glyph at a density, among the sizes the resources hold.
int GlyphSizeAt(int dpi);

// The outer size of the form's window at a density: its described client area scaled, in
// the frame the window's styles give it.
SIZE FormFrameSize(HWND window, const FormDescription& form, int dpi);

// A control's place, font and glyph again at a new density. Never throws, as the window
// procedure that runs it must not: a font the system cannot make now leaves the control its
// font of the old density.
void RescaleControl(ControlView& control, const Font& font, int dpi);

} // namespace platform::win32
