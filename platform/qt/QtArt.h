#pragma once

#include "platform/Window.h"

#include <QIcon>

namespace platform::qt {

// The program icon, at each of its sizes (platform/Art.cmake).
QIcon ProgramIcon();

// A button's glyph, with each of its drawings whose size is a whole multiple of glyphSize, so
// that a screen scaled by two gets the larger drawing, with the colour of its bottom-left
// pixel drawn transparent; a null icon for Glyph::None.
QIcon GlyphIcon(Glyph glyph);

} // namespace platform::qt
