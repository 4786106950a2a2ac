/*
 * Reads the high-contrast state from the system and maps each theme colour to its COLOR_* index
 * for GetSysColor and GetSysColorBrush.
 */
#include "platform/win32ui/HighContrast.h"

namespace platform::win32 {
namespace {

struct ThemeColor {
    SystemColor color;
    int index;
};

constexpr ThemeColor themeColors[] = {
    {SystemColor::WindowText, COLOR_WINDOWTEXT}, {SystemColor::Window, COLOR_WINDOW},
    {SystemColor::ButtonText, COLOR_BTNTEXT},    {SystemColor::ButtonFace, COLOR_BTNFACE},
    {SystemColor::HotLight, COLOR_HOTLIGHT},     {SystemColor::GrayText, COLOR_GRAYTEXT},
};

} // namespace

bool SystemHighContrastOn() {
    HIGHCONTRASTW setting{};
    setting.cbSize = sizeof setting;
    // cbSize has to be set before the call, and a failed call counts as off.
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0) &&
           (setting.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

int SystemColorIndex(SystemColor color) {
    for (const auto& [named, index] : themeColors)
        if (named == color)
            return index;
    // A colour missing from the table falls back to the window text colour.
    return COLOR_WINDOWTEXT;
}

} // namespace platform::win32
