#pragma once

#include "platform/Window.h"

#include <vector>

namespace platform {

// The window is described at 96 pixels per inch; a screen of another density gets every
// position, size and font height multiplied by dpi / 96, each rounded to the nearest pixel
// (halves away from zero), as the system's MulDiv rounds.
constexpr int designDpi = 96;

int ScaleToDpi(int designPixels, int dpi);

struct PixelRect {
    int left, top, width, height;
};

// A control's described rectangle at the given density, relative to its parent as described.
PixelRect ScaledRect(const ControlDescription& description, int dpi);

// The pixel size of the prepared glyph images to draw a glyph of designPixels at the given
// density: the smallest of them at or above the size needed, else the largest.
int GlyphSizeFor(int designPixels, int dpi, const std::vector<int>& preparedSizes);

} // namespace platform
