#pragma once

#include "platform/Window.h"
#include "platform/win32ui/GdiObject.h"

#include <windows.h>

namespace platform::win32 {

// The described colours as the system draws them: the two system colours follow the user's
// scheme, the others are fixed.
COLORREF ToColorRef(Color color);

// A font of the description: face name, character height in pixels scaled from 96 dpi to
// the given density, weight and underline, always with the Chinese character set, so that
// the Chinese texts find their glyphs on a Windows of any display language. None when the
// system cannot make it (GetLastError says why).
OwnedFont CreateDescribedFont(const Font& font, int dpi);

} // namespace platform::win32
