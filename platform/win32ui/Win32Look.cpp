/*
 * Turns described colours and fonts into GDI values. Colours in the system table are read from the
 * user's current scheme at each call, and any other colour goes through RgbOf.
 */
#include "platform/win32ui/Win32Look.h"

#include "platform/rules/DpiScale.h"
#include "platform/rules/ViewRules.h"
#include "platform/win32/WideText.h"

namespace platform::win32 {
namespace {

struct SystemColor {
    Color color;
    int index;
};

constexpr SystemColor systemColors[] = {
    {Color::BtnFace, COLOR_BTNFACE},
    {Color::WindowText, COLOR_WINDOWTEXT},
};

} // namespace

COLORREF ToColorRef(Color color) {
    // The table is searched first, so a listed colour never reaches RgbOf.
    for (const auto& [named, index] : systemColors)
        if (named == color)
            return ::GetSysColor(index);
    const Rgb rgb = RgbOf(color);
    return RGB(rgb.red, rgb.green, rgb.blue);
}

OwnedFont CreateDescribedFont(const Font& font, int dpi) {
    // A negative height asks GDI for the character height, not the cell height: 12 pixels at 144
    // dpi asks for 18.
    return OwnedFont(::CreateFontW(
        -ScaleToDpi(font.pixelSize, dpi), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
        font.underline, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Widen(font.name).c_str()));
}

} // namespace platform::win32
