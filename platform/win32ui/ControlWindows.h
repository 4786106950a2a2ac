#pragma once

#include "platform/Window.h"
#include "platform/win32ui/GdiObject.h"

#include <windows.h>

#include <vector>

namespace platform::win32 {

// One control of a form as its child window, with the font and glyph it is drawn with.
struct ControlView {
    Control* control;
    HWND window;
    OwnedFont font;
    OwnedIcon glyph;
};

// The child window of a control, born in the control's state, at its described pixels
// scaled to the density, with the font given and its glyph at glyphSize; a group box hands
// the messages of its children on to formWindow. Throws CallFailed when the system refuses.
ControlView CreateControlWindow(Control& control, const Font& font, HWND parent, HWND formWindow,
                                int id, int dpi, int glyphSize);

// The order to create the controls' windows in so that Tab moves the focus through them in
// the form's tab sequence: the sequence, each group box before its children, then the rest.
std::vector<Control*> CreationOrder(const std::vector<Control*>& controls);

} // namespace platform::win32
