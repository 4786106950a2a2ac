#pragma once

#include "platform/Window.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What every view of a window description shows alike, whatever its toolkit: line breaks,
// the order of the focus, which labels are links, the button Enter clicks, the named colours,
// the colours of high contrast and the glyphs' size. A view only applies them.
namespace platform {

// A caption as a toolkit shows it: each of its line breaks, Windows' "\r\n", a lone "\r" or
// a lone "\n", becomes the toolkit's own.
std::string DisplayText(const std::string& caption, std::string_view lineBreak);

// A label the operator clicks to open something, as its hand pointer says: a view shows it as
// a link, which the keyboard reaches and opens as the mouse does.
bool IsLink(const ControlDescription& description);

// The order Tab moves the focus through the window's controls: depth first, each parent's
// tab stops and group boxes by their tab order (creation order among equals, those without
// one after the rest, links last among them), a group box's children where the box stands among its
// siblings. The group boxes are in it as the places of their children; they take no focus
// themselves.
std::vector<const ControlDescription*> TabSequence(const std::vector<Control*>& controls);

// The control Enter clicks, as on Windows: the focused control when it is a button or a link,
// otherwise the default button; none when that control is disabled or hidden. focused is null when
// no control has the focus.
const Control* EnterTarget(const std::vector<Control*>& controls, const Control* focused);

struct Rgb {
    std::uint8_t red, green, blue;
    bool operator==(const Rgb&) const = default;
};

// The colour a named colour shows as; the two system colours as a default desktop shows them.
Rgb RgbOf(Color color);

// The colours of the system's theme that a view uses while high contrast is on.
enum class SystemColor { WindowText, Window, ButtonText, ButtonFace, HotLight, GrayText };

struct ColorPair {
    SystemColor text, background;
};

// While the system's high contrast is on, every control takes the theme's colours instead of
// the described ones: window text on the window's face (the notes lose their yellow), button
// text on buttons, a link in the hot-track colour, an edit that takes typing on the window
// colour, and any disabled text in the gray-text colour. The glyphs stay as they are.
ColorPair HighContrastColors(const ControlDescription& description, bool enabled);

// A button's glyph is drawn this many pixels square at 96 dpi.
inline constexpr int glyphSize = 16;

} // namespace platform
