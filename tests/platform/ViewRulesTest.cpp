#include "platform/ViewRules.h"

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
    void Add(const char* name, ControlKind kind, const char* parent, int tabOrder) {
        m_descriptions.push_back(
            {.name = name, .kind = kind, .parent = parent, .tabOrder = tabOrder});
        m_controls.emplace_back(m_descriptions.back());
    }

    std::vector<std::string> Sequence() {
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
    std::deque<platform::Control> m_controls;
};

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
    Add("Box", ControlKind::GroupBox, "", -1);
    Add("Inside", ControlKind::Edit, "Box", 0);
    Add("Outside", ControlKind::BitBtn, "", 0);
    EXPECT_EQ(Sequence(), (std::vector<std::string>{"Outside", "Box", "Inside"}));
}

} // namespace
