/*
 * Loads the program's icons from its own module's resources. Each glyph is loaded by the resource
 * name paired with it in a table, at the size asked for. The program icon is loaded at the size a
 * system metric gives.
 */
#include "platform/win32/Win32Art.h"

namespace platform::win32 {
namespace {

struct GlyphResource {
    Glyph glyph;
    const wchar_t* name;
};

// A glyph missing from this table makes LoadGlyph return null.
constexpr GlyphResource glyphResources[] = {
    {Glyph::PurpleBook, L"GLYPH_BOOK"},
    {Glyph::ComputerWithCable, L"GLYPH_COMPUTER"},
    {Glyph::FloppyDisk, L"GLYPH_FLOPPY"},
    {Glyph::PowerSymbol, L"GLYPH_POWER"},
};

} // namespace

const std::vector<int> glyphSizes{16, 20, 24, 32};

// Without LR_SHARED, LoadImageW makes a new icon scaled to size by size, which the caller owns
// through OwnedIcon.
OwnedIcon LoadGlyph(Glyph glyph, int size) {
    // The build gives each glyph its mask: one load, no drawing at start-up.
    for (const auto& [known, name] : glyphResources)
        if (known == glyph)
            return OwnedIcon(static_cast<HICON>(
                ::LoadImageW(::GetModuleHandleW(nullptr), name, IMAGE_ICON, size, size, 0)));
    return nullptr;
}

HICON LoadProgramIcon(int sizeMetric) {
    const int size = ::GetSystemMetrics(sizeMetric);
    // With LR_SHARED the system owns the icon and keeps one copy, so the caller must not destroy
    // it.
    return static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, LR_SHARED));
}

} // namespace platform::win32
