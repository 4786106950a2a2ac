/*
 * Fits the form view to a screen density: the glyph size, the window's outer size and each
 * control's rectangle, font and glyph are computed again from the described sizes.
 */
#include "platform/win32ui/FormDpi.h"

#include "platform/rules/DpiScale.h"
#include "platform/rules/ViewRules.h"
#include "platform/win32ui/Win32Art.h"
#include "platform/win32ui/Win32Look.h"
#include "platform/win32ui/WindowDpi.h"

namespace platform::win32 {

int GlyphSizeAt(int dpi) {
    return GlyphSizeFor(glyphSize, dpi, glyphSizes);
}

SIZE FormFrameSize(HWND window, const FormDescription& form, int dpi) {
    return FrameSizeFor({ScaleToDpi(form.clientWidth, dpi), ScaleToDpi(form.clientHeight, dpi)},
                        static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE)),
                        static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE)), dpi);
}

void RescaleControl(ControlView& control, const Font& font, int dpi) {
    const ControlDescription& description = control.control->Description();
    const PixelRect place = ScaledRect(description, dpi);
    ::SetWindowPos(control.window, nullptr, place.left, place.top, place.width, place.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // The new font reaches the control before the move frees the old one, so the control never
    // draws with a deleted font; a null font leaves both untouched.
    if (OwnedFont scaled = CreateDescribedFont(font, dpi)) {
        ::SendMessageW(control.window, WM_SETFONT, reinterpret_cast<WPARAM>(scaled.get()), TRUE);
        control.font = std::move(scaled);
    }
    // Only a control that already had a glyph gets one at the new size, so a glyphless button
    // stays so.
    if (control.glyph != nullptr)
        control.glyph = LoadGlyph(description.glyph, GlyphSizeAt(dpi));
}

} // namespace platform::win32
