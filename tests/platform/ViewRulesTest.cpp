/*
 * Checks the view rules: how caption line breaks become the toolkit's break, the order in which
 * Tab visits controls, and the system colours each kind of control gets in high contrast. The
 * TabSequence fixture keeps a description and a control for each Add, in creation order, and
 * Sequence reads back the names platform::TabSequence returns for pointers to all of them. High
 * contrast is checked with the enabled flag passed separately from the description.
 */
#include "platform/rules/ViewRules.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using platform::ControlDescription;
using platform::ControlKind;

TEST(ViewRules, EveryLineBreakOfACaptionBecomesTheToolkits) {
    struct Case {
        const char* caption;
        const char* lineBreak;
        const char* shown;
    };
    // Each lone '\r', lone '\n' and "\r\n" counts as one break. "\n\r" is therefore two breaks,
    // and "\r\r\n" is a lone '\r' followed by a CRLF.
    const Case cases[] = {
        {"a\r\nb", "\n", "a\nb"},
        {"a\rb", "\n", "a\nb"},
        {"a\nb", "\n", "a\nb"},
        {"a\r\nb", "\r\n", "a\r\nb"},
        {"a\rb", "\r\n", "a\r\nb"},
        {"a\nb", "\r\n", "a\r\nb"},
        {"a\n\rb", "\n", "a\n\nb"}, // two breaks, not one turned round
        {"a\r\r\nb", "\r\n", "a\r\n\r\nb"},
        {"\rend\r", "\n", "\nend\n"},
        {"注意：\r安装", "\n", "注意：\n安装"},
        {"no break", "\r\n", "no break"},
        {"", "\n", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::DisplayText(c.caption, c.lineBreak), c.shown) << c.caption;
}

class TabSequence : public testing::Test {
protected:
    // A control may name a parent that is added later, as Notes does in the link test.
    void Add(const char* name, ControlKind kind, const char* parent, int tabOrder,
             platform::Cursor cursor = platform::Cursor::Default) {
        m_descriptions.push_back(
            {.name = name, .kind = kind, .parent = parent, .cursor = cursor, .tabOrder = tabOrder});
        m_controls.emplace_back(m_descriptions.back());
    }

    std::vector<std::string> Sequence() {
        // Pointers are taken in creation order, which decides ties between equal tab orders.
        std::vector<platform::Control*> controls;
        for (platform::Control& control : m_controls)
            controls.push_back(&control);
        std::vector<std::string> names;
        for (const ControlDescription* control : platform::TabSequence(controls))
            names.push_back(control->name);
        return names;
    }

private:
    std::deque<ControlDescription> m_descriptions; // stable addresses for the controls
    // A deque keeps references to earlier elements valid on emplace_back, so the pointers Sequence
    // hands out stay valid.
    std::deque<platform::Control> m_controls;
};

// Top-level orders 0, 1 and 2 give Server, Client, Exit. Each group box is followed at once by its
// children in their own order, nested boxes included. The plain label and the component with order
// -1 are left out.
TEST_F(TabSequence, EachParentsChildrenByTabOrderAndAGroupBoxsChildrenWhereItStands) {
    Add("Exit", ControlKind::BitBtn, "", 2);
    Add("Caption", ControlKind::Label, "", -1);
    Add("Server", ControlKind::GroupBox, "", 0);
    Add("Restore", ControlKind::GroupBox, "Server", 0);
    Add("FileName", ControlKind::Edit, "Restore", 1);
    Add("Database", ControlKind::Edit, "Restore", 0);
    Add("StepOne", ControlKind::BitBtn, "Server", 1);
    Add("Client", ControlKind::GroupBox, "", 1);
    Add("Install", ControlKind::BitBtn, "Client", 0);
    Add("Engine", ControlKind::Component, "", -1);
    EXPECT_EQ(Sequence(), (std::vector<std::string>{"Server", "Restore", "Database", "FileName",
                                                    "StepOne", "Client", "Install", "Exit"}));
}

TEST_F(TabSequence, EqualOrdersKeepTheCreationOrder) {
    Add("Second", ControlKind::BitBtn, "", 1);
    Add("FirstA", ControlKind::BitBtn, "", 0);
    Add("FirstB", ControlKind::Edit, "", 0);
    EXPECT_EQ(Sequence(), (std::vector<std::string>{"FirstA", "FirstB", "Second"}));
}

// Its children stay within reach of Tab, after the box's siblings that have an order.
TEST_F(TabSequence, AGroupBoxWithoutATabOrderComesAfterItsSiblingsThatHaveOne) {
    // Box has no order, yet it still comes in, followed by its child, after Outside.
    Add("Box", ControlKind::GroupBox, "", -1);
    Add("Inside", ControlKind::Edit, "Box", 0);
    Add("Outside", ControlKind::BitBtn, "", 0);
    EXPECT_EQ(Sequence(), (std::vector<std::string>{"Outside", "Box", "Inside"}));
}

// A link is reached by the keyboard too, after the tab stops beside it, whose order stays.
TEST_F(TabSequence, ALinkComesAfterItsSiblingsThatHaveAnOrder) {
    // Notes, a plain label, stays out, even though it is added before its parent Server exists.
    // Help, with the hand cursor, comes after StepOne and StepTwo, and Exit follows the whole
    // Server group.
    Add("Notes", ControlKind::Label, "Server", -1);
    Add("Server", ControlKind::GroupBox, "", 0);
    Add("Help", ControlKind::Label, "Server", -1, platform::Cursor::HandPoint);
    Add("StepOne", ControlKind::BitBtn, "Server", 0);
    Add("StepTwo", ControlKind::BitBtn, "Server", 1);
    Add("Exit", ControlKind::BitBtn, "", 1);
    EXPECT_EQ(Sequence(),
              (std::vector<std::string>{"Server", "StepOne", "StepTwo", "Help", "Exit"}));
}

TEST(ViewRules, HighContrastGivesEveryControlTheThemesColours) {
    using platform::SystemColor;
    struct Case {
        const char* what;
        ControlDescription control;
        bool enabled;
        SystemColor text, background;
    };
    const platform::Font blueUnderlined{
        .name = "f", .pixelSize = 16, .underline = true, .color = platform::Color::Blue};
    // Disabled controls take GrayText whatever their kind. The background is ButtonFace except for
    // an edit that is not read-only, which takes Window, and a label's own yellow background is
    // ignored.
    const Case cases[] = {
        {"label",
         {.name = "c", .kind = ControlKind::Label},
         true,
         SystemColor::WindowText,
         SystemColor::ButtonFace},
        {"notes: their yellow dropped",
         {.name = "c", .kind = ControlKind::Label, .background = platform::Color::Yellow},
         true,
         SystemColor::WindowText,
         SystemColor::ButtonFace},
        {"link",
         {.name = "c",
          .kind = ControlKind::Label,
          .font = blueUnderlined,
          .cursor = platform::Cursor::HandPoint},
         true,
         SystemColor::HotLight,
         SystemColor::ButtonFace},
        {"group box title",
         {.name = "c", .kind = ControlKind::GroupBox},
         true,
         SystemColor::WindowText,
         SystemColor::ButtonFace},
        {"button",
         {.name = "c", .kind = ControlKind::BitBtn},
         true,
         SystemColor::ButtonText,
         SystemColor::ButtonFace},
        {"disabled button",
         {.name = "c", .kind = ControlKind::BitBtn},
         false,
         SystemColor::GrayText,
         SystemColor::ButtonFace},
        {"edit",
         {.name = "c", .kind = ControlKind::Edit},
         true,
         SystemColor::WindowText,
         SystemColor::Window},
        {"read-only edit",
         {.name = "c", .kind = ControlKind::Edit, .readOnly = true},
         true,
         SystemColor::WindowText,
         SystemColor::ButtonFace},
        {"disabled read-only edit",
         {.name = "c", .kind = ControlKind::Edit, .readOnly = true},
         false,
         SystemColor::GrayText,
         SystemColor::ButtonFace},
        {"disabled link",
         {.name = "c", .kind = ControlKind::Label, .cursor = platform::Cursor::HandPoint},
         false,
         SystemColor::GrayText,
         SystemColor::ButtonFace},
    };
    for (const Case& c : cases) {
        // Text and background are checked separately, so a failure shows which of the two is
        // wrong.
        const platform::ColorPair colors = platform::HighContrastColors(c.control, c.enabled);
        EXPECT_EQ(colors.text, c.text) << c.what;
        EXPECT_EQ(colors.background, c.background) << c.what;
    }
}

} // namespace
