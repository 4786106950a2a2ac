#pragma once

#include "platform/Window.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What every view of a window description shows alike, whatever its toolkit: line breaks,
// the order of the focus, the button Enter clicks, the named colours and the glyphs' size. A
// view only applies them.
namespace platform {

// A caption as a toolkit shows it: each of its line breaks, Windows' "\r\n", a lone "\r" or
// a lone "\n", becomes the toolkit's own.
std::string DisplayText(const std::string& caption, std::string_view lineBreak);

// The order Tab moves the focus through the window's controls: depth first, each parent's
// tab stops and group boxes by their tab order (creation order among equals, those without
// one after the rest), a group box's children where the box stands among its siblings. The
// group boxes are in it as the places of their children; they take no focus themselves.
std::vector<const ControlDescription*> TabSequence(const std::vector<Control*>& controls);

// The button Enter clicks, as on Windows: the focused control when it is a button, otherwise
// the default button; none when that button is disabled or hidden. focused is null when no
// control has the focus.
const Control* EnterTarget(const std::vector<Control*>& controls, const Control* focused);

struct Rgb {
    std::uint8_t red, green, blue;
    bool operator==(const Rgb&) const = default;
};

// The colour a named colour shows as; the two system colours as a default desktop shows them.
Rgb RgbOf(Color color);

// A button's glyph is drawn this many pixels square at 96 dpi.
inline constexpr int glyphSize = 16;

} // namespace platform
