/*
 * Scales pixel values given at 96 dpi to a screen's density, and picks a prepared glyph image size
 * for a scaled height.
 */
#include "platform/rules/DpiScale.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

int ScaleToDpi(int designPixels, int dpi) {
    // The product is computed in 64 bits so it cannot overflow int. Rounding the magnitude sends
    // halves away from zero: 3 at 144 dpi is 432/96 = 4.5, which gives 5, and -3 gives -5.
    const long long product = static_cast<long long>(designPixels) * dpi;
    const long long half = designDpi / 2;
    const long long rounded = (std::llabs(product) + half) / designDpi;
    return static_cast<int>(product < 0 ? -rounded : rounded);
}

PixelRect ScaledRect(const ControlDescription& description, int dpi) {
    return {ScaleToDpi(description.left, dpi), ScaleToDpi(description.top, dpi),
            ScaleToDpi(description.width, dpi), ScaleToDpi(description.height, dpi)};
}

int GlyphSizeFor(int designPixels, int dpi, const std::vector<int>& preparedSizes) {
    const int needed = ScaleToDpi(designPixels, dpi);
    // preparedSizes must not be empty, since back() is read when no size is big enough. Example:
    // {16, 32, 24} with 20 needed gives 24, and with 40 needed gives 32.
    std::vector<int> sizes = preparedSizes;
    std::sort(sizes.begin(), sizes.end());
    const auto atOrAbove = std::lower_bound(sizes.begin(), sizes.end(), needed);
    return atOrAbove != sizes.end() ? *atOrAbove : sizes.back();
}

} // namespace platform
