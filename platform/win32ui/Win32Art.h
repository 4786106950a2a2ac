#pragma once

#include "platform/Window.h"
#include "platform/win32ui/GdiObject.h"

#include <windows.h>

#include <vector>

namespace platform::win32 {

// The pixel sizes each glyph is drawn at among the program's resources.
extern const std::vector<int> glyphSizes;

// A button glyph from the program's icon resources at one of glyphSizes, whose transparent
// part is every pixel of the artwork's bottom-left colour; none for no glyph.
OwnedIcon LoadGlyph(Glyph glyph, int size);

// The program's icon, the resource "MAINICON", at the system's size for the given metric
// (SM_CXICON, SM_CXSMICON).
HICON LoadProgramIcon(int sizeMetric);

} // namespace platform::win32
