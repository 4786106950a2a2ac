#pragma once

#include "platform/rules/ViewRules.h"

#include <windows.h>

#include <functional>

namespace platform::win32 {

// Tells whether the system's high-contrast setting is on now.
using HighContrastQuery = std::function<bool()>;

// The system's own answer (SPI_GETHIGHCONTRAST); off when the system cannot say.
bool SystemHighContrastOn();

// The system colour index (COLOR_*) of a colour of the theme.
int SystemColorIndex(SystemColor color);

} // namespace platform::win32
