/*
 * Checks DPI scaling of design-time sizes. ScaleToDpi takes a value laid out at 96 dpi to a given
 * dpi, ScaledRect applies it to each side of a control's rectangle, and GlyphSizeFor picks one of
 * the prepared glyph sizes.
 */
#include "platform/rules/DpiScale.h"

#include <gtest/gtest.h>

namespace {

using platform::ScaleToDpi;

TEST(DpiScale, RoundsToTheNearestPixelWithHalvesAwayFromZero) {
    struct Case {
        int design, dpi, scaled;
    };
    // A value scales by dpi/96 and rounds half away from zero: 513 at 144 is 769.5, giving 770. -1
    // at 144 is -1.5, giving -2.
    const Case cases[] = {
        {513, 96, 513},  {513, 120, 641}, {513, 144, 770},  {513, 192, 1026},
        {600, 120, 750}, {600, 144, 900}, {600, 192, 1200}, {11, 144, 17},
        {13, 120, 16},   {1, 144, 2},     {-4, 144, -6},    {-1, 144, -2},
        {-5, 120, -6},   {0, 192, 0},     {19, 168, 33},    {1000000, 480, 5000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleToDpi(c.design, c.dpi), c.scaled) << c.design << " at " << c.dpi;
}

TEST(DpiScale, ARectangleScalesEachSideOnItsOwn) {
    platform::ControlDescription button{"BitBtn1", platform::ControlKind::BitBtn, "", 388, 493, 117,
                                        100};
    const platform::PixelRect at144 = platform::ScaledRect(button, 144);
    EXPECT_EQ(at144.left, 582);
    EXPECT_EQ(at144.top, 740);   // 739.5 rounds up
    EXPECT_EQ(at144.width, 176); // 175.5 rounds up
    EXPECT_EQ(at144.height, 150);
}

TEST(DpiScale, TheSmallestPreparedGlyphAtOrAboveTheNeededSize) {
    // The needed size is 16·dpi/96, rounded. At 125 dpi it is 21, which gets 24; at 97 dpi it is
    // 16.17, which rounds to 16. At 288 dpi no prepared size is large enough, and the largest, 32,
    // is used.
    const std::vector<int> prepared{32, 16, 24, 20};
    struct Case {
        int dpi, size;
    };
    const Case cases[] = {{96, 16},  {97, 16},  {110, 20}, {120, 20}, {125, 24},
                          {144, 24}, {168, 32}, {192, 32}, {288, 32}, {72, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::GlyphSizeFor(16, c.dpi, prepared), c.size) << c.dpi;
}

} // namespace
