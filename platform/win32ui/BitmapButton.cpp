/*
 * Paints an owner-drawn push button from its DRAWITEMSTRUCT: the face, an optional default frame,
 * the push frame, then an optional icon and the window's text centred together, shifted one pixel
 * when pressed, and a focus rectangle. Spacings are given at 96 dpi and scaled by the look's dpi.
 */
#include "platform/win32ui/BitmapButton.h"

#include "platform/rules/DpiScale.h"
#include "platform/win32ui/GdiObject.h"
#include "platform/win32ui/WindowText.h"

#include <string>

namespace platform::win32 {
namespace {

// Sizes at 96 dpi.
constexpr int glyphSpacing = 4;
constexpr int focusInset = 4;

} // namespace

void DrawBitmapButton(const DRAWITEMSTRUCT& item, const ButtonLook& look) {
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    RECT frame = item.rcItem;
    ::FillRect(item.hDC, &frame, ::GetSysColorBrush(COLOR_BTNFACE));
    // A default button gets a one-pixel frame, and the push frame is drawn inside it.
    if (look.isDefault) {
        ::FrameRect(item.hDC, &frame, ::GetSysColorBrush(COLOR_WINDOWFRAME));
        ::InflateRect(&frame, -1, -1);
    }
    ::DrawFrameControl(item.hDC, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));

    const std::wstring text = WindowText(item.hwndItem);
    const SelectedObject font(item.hDC, look.font);
    SIZE textSize{};
    ::GetTextExtentPoint32W(item.hDC, text.c_str(), static_cast<int>(text.size()), &textSize);
    const int glyphWidth =
        look.glyph != nullptr ? look.glyphSize + ScaleToDpi(glyphSpacing, look.dpi) : 0;
    const int offset = pressed ? 1 : 0;
    // Icon and text are centred as one block: a 100-wide item with a 16-wide glyph, 4 spacing at
    // 96 dpi and 60-wide text gives x = (100 - 20 - 60) / 2 = 10.
    int x = (item.rcItem.left + item.rcItem.right - glyphWidth - textSize.cx) / 2 + offset;
    const int middle = (item.rcItem.top + item.rcItem.bottom) / 2 + offset;
    const UINT state = disabled ? DSS_DISABLED : DSS_NORMAL;
    if (look.glyph != nullptr) {
        ::DrawStateW(item.hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(look.glyph), 0, x,
                     middle - look.glyphSize / 2, look.glyphSize, look.glyphSize, DST_ICON | state);
        x += glyphWidth;
    }
    ::SetBkMode(item.hDC, TRANSPARENT);
    ::SetTextColor(item.hDC, look.textColor);
    // flatDisabledText keeps a disabled button's text drawn as normal, in the look's colour, while
    // the icon still follows the disabled state.
    const UINT textState = look.flatDisabledText ? DSS_NORMAL : state;
    ::DrawStateW(item.hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(text.c_str()),
                 static_cast<WPARAM>(text.size()), x, middle - textSize.cy / 2, textSize.cx,
                 textSize.cy, DST_TEXT | textState);
    if ((item.itemState & ODS_FOCUS) != 0) {
        RECT focus = item.rcItem;
        const int inset = ScaleToDpi(focusInset, look.dpi);
        ::InflateRect(&focus, -inset, -inset);
        ::DrawFocusRect(item.hDC, &focus);
    }
}

} // namespace platform::win32
