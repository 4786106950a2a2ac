/*
 * Applies the shared view rules to window descriptions: it rewrites caption line breaks, orders
 * controls for Tab, picks the control Enter clicks, chooses high-contrast colours and maps named
 * colours to RGB. IsLink is the one test that the Tab order, the Enter target and the
 * high-contrast colours all rely on.
 */
#include "platform/rules/ViewRules.h"

#include <algorithm>
#include <utility>

namespace platform {

std::string DisplayText(const std::string& caption, std::string_view lineBreak) {
    std::string text;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '\r' || caption[i] == '\n') {
            text += lineBreak;
            // A "\r\n" pair counts as one break because its '\n' is skipped, so "a\r\nb" with
            // "<br>" gives "a<br>b", not two breaks.
            if (caption[i] == '\r' && i + 1 < caption.size() && caption[i + 1] == '\n')
                ++i;
        } else {
            text += caption[i];
        }
    }
    return text;
}

std::vector<const ControlDescription*> TabSequence(const std::vector<Control*>& controls) {
    std::vector<const ControlDescription*> sequence;
    // visit is a recursive lambda that takes itself as self. For each parent it scans every
    // control, starting from the empty parent name, which stands for the top level.
    auto visit = [&](auto& self, const std::string& parent) -> void {
        std::vector<const ControlDescription*> children;
        for (const Control* control : controls) {
            const ControlDescription& child = control->Description();
            if (child.parent == parent &&
                (child.tabOrder >= 0 || child.kind == ControlKind::GroupBox || IsLink(child)))
                children.push_back(&child);
        }
        // Links after the rest, so that the described order stays as it is.
        const auto order = [](const ControlDescription* child) {
            // Sort keys: tab stops as (0, tabOrder), then group boxes without a tab order as (1,
            // 0), then links without one as (2, 0). stable_sort keeps creation order among equal
            // keys.
            if (child->tabOrder >= 0)
                return std::pair(0, child->tabOrder);
            return std::pair(IsLink(*child) ? 2 : 1, 0);
        };
        std::stable_sort(children.begin(), children.end(),
                         [&](const auto* a, const auto* b) { return order(a) < order(b); });
        for (const ControlDescription* child : children) {
            sequence.push_back(child);
            // A group box's children are pushed right after the box, before its later siblings.
            if (child->kind == ControlKind::GroupBox)
                self(self, child->name);
        }
    };
    visit(visit, std::string());
    return sequence;
}

const Control* EnterTarget(const std::vector<Control*>& controls, const Control* focused) {
    const Control* target = nullptr;
    // Only a focused BitBtn or link overrides the default. Any other focused control, or no focus
    // at all, falls back to the default button.
    if (focused != nullptr &&
        (focused->Description().kind == ControlKind::BitBtn || IsLink(focused->Description())))
        target = focused;
    else
        for (const Control* control : controls)
            if (control->Description().isDefault)
                target = control;
    if (target == nullptr || !target->Enabled() || !target->Visible())
        return nullptr;
    return target;
}

bool IsLink(const ControlDescription& description) {
    return description.kind == ControlKind::Label && description.cursor == Cursor::HandPoint;
}

ColorPair HighContrastColors(const ControlDescription& description, bool enabled) {
    // Starts from window text on button face. Only the first matching kind changes a colour, and
    // disabled then replaces the text colour whatever the kind.
    ColorPair colors{SystemColor::WindowText, SystemColor::ButtonFace};
    if (description.kind == ControlKind::BitBtn)
        colors.text = SystemColor::ButtonText;
    else if (IsLink(description))
        colors.text = SystemColor::HotLight;
    else if (description.kind == ControlKind::Edit && !description.readOnly)
        colors.background = SystemColor::Window;
    if (!enabled)
        colors.text = SystemColor::GrayText;
    return colors;
}

Rgb RgbOf(Color color) {
    struct NamedColor {
        Color color;
        Rgb rgb;
    };
    static constexpr NamedColor namedColors[] = {
        {Color::BtnFace, {0xF0, 0xF0, 0xF0}}, {Color::WindowText, {0x00, 0x00, 0x00}},
        {Color::Red, {0xFF, 0x00, 0x00}},     {Color::Navy, {0x00, 0x00, 0x80}},
        {Color::Blue, {0x00, 0x00, 0xFF}},    {Color::Fuchsia, {0xFF, 0x00, 0xFF}},
        {Color::Yellow, {0xFF, 0xFF, 0x00}},
    };
    for (const auto& [named, rgb] : namedColors)
        if (named == color)
            return rgb;
    // Any colour not in the table shows as black.
    return {0x00, 0x00, 0x00};
}

} // namespace platform
