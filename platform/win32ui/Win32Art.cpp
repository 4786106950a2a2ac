/*
 * Loads the program's icon resources: button glyphs by their resource names at a requested size,
 * and the program icon at a system metric's size.
 */
#include "platform/win32ui/Win32Art.h"

#include "platform/ArtFiles.h"
#include "platform/win32/WideText.h"

#include <iterator>

namespace platform::win32 {
const std::vector<int> glyphSizes(std::begin(glyphImageSizes), std::end(glyphImageSizes));

OwnedIcon LoadGlyph(Glyph glyph, int size) {
    // The build gives each glyph its mask: one load, no drawing at start-up.
    for (const auto& [known, name] : glyphImages)
        if (known == glyph)
            return OwnedIcon(static_cast<HICON>(::LoadImageW(
                ::GetModuleHandleW(nullptr), Widen(name).c_str(), IMAGE_ICON, size, size, 0)));
    // A glyph missing from the table gives no icon.
    return nullptr;
}

HICON LoadProgramIcon(int sizeMetric) {
    const int size = ::GetSystemMetrics(sizeMetric);
    // With LR_SHARED the system owns the icon, so the caller never destroys it.
    return static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, LR_SHARED));
}

} // namespace platform::win32
