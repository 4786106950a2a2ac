#pragma once

#include <windows.h>

namespace platform::win32 {

// What an owner-drawn bitmap button is drawn with; glyph is null for a button without one.
struct ButtonLook {
    HFONT font;
    HICON glyph;
    int glyphSize;
    int dpi;
    COLORREF textColor;
    bool isDefault;
    // Disabled text in textColor rather than embossed, as high contrast wants it.
    bool flatDisabledText;
};

// Draws a bitmap button: the glyph and the caption side by side in the middle, both greyed
// when the button is disabled (the caption in textColor with flatDisabledText), moved by a pixel
// while it is pressed; a default button has the extra dark frame, a focused one the focus
// rectangle.
void DrawBitmapButton(const DRAWITEMSTRUCT& item, const ButtonLook& look);

} // namespace platform::win32
