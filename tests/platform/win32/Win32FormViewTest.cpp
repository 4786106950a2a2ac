/*
 * Compares the native windows a Win32FormView makes for a RecordingForm with the form's own
 * descriptions: the main window's title, client size, place and style, then each control's
 * rectangle, text, state, parent, font and Tab order. The later tests check that changes travel
 * both ways: form setters reach the windows, while typing and clicks reach the form. Enter and
 * close requests also go through the form. Each test gets a fresh form and view from the fixture.
 */
#include "platform/win32ui/Win32FormView.h"

#include "platform/rules/ViewRules.h"
#include "platform/win32/WideText.h"
#include "platform/win32ui/WindowText.h"
#include "tests/support/EnterCases.h"
#include "tests/support/RecordingForm.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using platform::ControlKind;
using platform::win32::Narrow;
using platform::win32::Win32FormView;
using platform::win32::WindowText;

// Window text is narrowed so it can be compared with the form's std::string captions and literals.
std::string TextOf(HWND window) {
    return Narrow(WindowText(window));
}

// The names of the tab stops in the order Tab reaches them: each parent's children in their
// z-order, a control parent's children where it stands.
void CollectTabStops(HWND parent, const Win32FormView& view, std::vector<std::string>& names,
                     const std::vector<platform::Control*>& controls) {
    // GW_CHILD followed by GW_HWNDNEXT walks siblings from the top of the z-order down. The
    // recursion below puts a control parent's descendants right after the parent itself.
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        // A window that belongs to no form control is never named. A control without WS_TABSTOP is
        // skipped, but its children are still visited when it is a control parent.
        for (const platform::Control* control : controls)
            if (view.ControlWindow(control->Name()) == child &&
                (::GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP) != 0)
                names.push_back(control->Name());
        if ((::GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0)
            CollectTabStops(child, view, names, controls);
    }
}

// m_form is declared first, so it is built before the view that takes it and is destroyed after
// it.
class Win32FormViewTest : public ::testing::Test {
protected:
    RecordingForm m_form;
    Win32FormView m_view{m_form};
};

TEST_F(Win32FormViewTest, TheWindowHasItsTitleSizeAndPlace) {
    EXPECT_EQ(TextOf(m_view.Window()), "筠栎软件安装程序");
    RECT client{};
    ::GetClientRect(m_view.Window(), &client);
    EXPECT_EQ(client.right, 513);
    EXPECT_EQ(client.bottom, 600);
    RECT frame{};
    ::GetWindowRect(m_view.Window(), &frame);
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, -4);
    // Only the minimize box is expected; the system menu, maximize box and sizing frame are all
    // absent.
    const LONG_PTR style = ::GetWindowLongPtrW(m_view.Window(), GWL_STYLE);
    EXPECT_NE(style & WS_MINIMIZEBOX, 0);
    EXPECT_EQ(style & (WS_SYSMENU | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
}

TEST_F(Win32FormViewTest, EveryControlStandsAtItsPixelsWithItsTextAndState) {
    for (platform::Control* control : m_form.Controls()) {
        const platform::ControlDescription& description = control->Description();
        SCOPED_TRACE(description.name);
        HWND window = m_view.ControlWindow(description.name);
        // Components get no window, so ControlWindow answers nullptr for them.
        if (description.kind == ControlKind::Component) {
            EXPECT_EQ(window, nullptr);
            continue;
        }
        // The assert stops at the first control that has no window, before any Win32 call is made
        // on a null handle.
        ASSERT_NE(window, nullptr);
        RECT place{};
        ::GetWindowRect(window, &place);
        ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&place), 2);
        EXPECT_EQ(place.left, description.left);
        EXPECT_EQ(place.top, description.top);
        EXPECT_EQ(place.right - place.left, description.width);
        EXPECT_EQ(place.bottom - place.top, description.height);
        EXPECT_EQ(TextOf(window), platform::DisplayText(description.text, "\r\n"));
        EXPECT_EQ(::IsWindowEnabled(window) != FALSE, description.enabled);
        EXPECT_EQ((::GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0, description.visible);
        // An empty parent leaves the control's parent unchecked.
        if (!description.parent.empty()) {
            EXPECT_EQ(::GetParent(window), m_view.ControlWindow(description.parent));
        }
    }
}

TEST_F(Win32FormViewTest, FontsHaveTheirFaceSizeWeightAndChineseCharacterSet) {
    const struct {
        const char* control;
        const wchar_t* face;
        int height;
        bool bold;
        bool underline;
    } fonts[] = {
        {"Label5", L"MS Sans Serif", -13, true, false},  {"GroupBox1", L"宋体", -14, true, false},
        {"Label3", L"MS Sans Serif", -16, false, true},  {"Edit9", L"新宋体", -16, false, false},
        {"BitBtn2", L"宋体", -14, true, false}, // the group box's font
        {"BitBtn1", L"MS Sans Serif", -19, true, false},
    };
    for (const auto& expected : fonts) {
        SCOPED_TRACE(expected.control);
        const auto font = reinterpret_cast<HFONT>(
            ::SendMessageW(m_view.ControlWindow(expected.control), WM_GETFONT, 0, 0));
        LOGFONTW look{};
        // GetObjectW returns the number of bytes written, so a full LOGFONTW shows that the handle
        // was a font; otherwise the fields below would stay zero.
        ASSERT_EQ(::GetObjectW(font, sizeof look, &look), static_cast<int>(sizeof look));
        EXPECT_EQ(std::wstring(look.lfFaceName), expected.face);
        // A negative lfHeight gives the character height in pixels, so -13 means 13-pixel
        // characters.
        EXPECT_EQ(look.lfHeight, expected.height);
        EXPECT_EQ(look.lfWeight >= FW_BOLD, expected.bold);
        EXPECT_EQ(look.lfUnderline != 0, expected.underline);
        EXPECT_EQ(look.lfCharSet, GB2312_CHARSET);
    }
}

TEST_F(Win32FormViewTest, TabFollowsGroupsThenTheirChildren) {
    std::vector<std::string> chain;
    CollectTabStops(m_view.Window(), m_view, chain, m_form.Controls());
    // Each group is entered where it stands in the z-order, before the controls that come after
    // it.
    EXPECT_EQ(chain, (std::vector<std::string>{"Edit8", "Edit9", "BitBtn2", "BitBtn3", "BitBtn4",
                                               "Label3", "BitBtn5", "BitBtn6", "BitBtn1"}));
}

// No message loop runs in this test, so each change must reach its window or control during the
// call itself.
TEST_F(Win32FormViewTest, FollowsEveryChangeOfAControl) {
    m_form.Get("BitBtn3").SetEnabled(true);
    m_form.Get("Label1").SetCaption("192.168.1.5");
    EXPECT_TRUE(::IsWindowEnabled(m_view.ControlWindow("BitBtn3")));
    EXPECT_EQ(TextOf(m_view.ControlWindow("Label1")), "192.168.1.5");

    // Typing into an edit reaches its control.
    ::SetWindowTextW(m_view.ControlWindow("Edit9"), L"D:\\备份.bak");
    EXPECT_EQ(m_form.Get("Edit9").Caption(), "D:\\备份.bak");
}

TEST_F(Win32FormViewTest, ClicksGoToTheForm) {
    ::SendMessageW(m_view.ControlWindow("BitBtn2"), BM_CLICK, 0, 0);
    HWND link = m_view.ControlWindow("Label3");
    ::SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    ::SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(m_form.clicks, (std::vector<std::string>{"BitBtn2", "Label3"}));
}

// The key goes to the focused control's window, as the system sends it.
TEST_F(Win32FormViewTest, EnterActivatesTheDefaultButtonUnlessAButtonOrLinkHasTheFocus) {
    for (const EnterCase& c : enterCases) {
        SCOPED_TRACE(c.title);
        m_form.clicks.clear();
        m_form.Get("BitBtn1").SetEnabled(c.exitEnabled);
        // A case with no focus sends the key to the main window itself.
        HWND receiver = c.focus != nullptr ? m_view.ControlWindow(c.focus) : m_view.Window();
        ::PostMessageW(receiver, WM_KEYDOWN, VK_RETURN, 0);
        ::PostQuitMessage(0);
        m_view.Run();
        EXPECT_EQ(m_form.clicks, c.clicks);
    }
}

TEST_F(Win32FormViewTest, OnlyTheFormClosesTheWindow) {
    ::SendMessageW(m_view.Window(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindow(m_view.Window()));
    // The handle is kept before RequestClose so that IsWindow is checked against the window that
    // existed.
    HWND window = m_view.Window();
    m_form.RequestClose();
    EXPECT_FALSE(::IsWindow(window));
    MSG quit{};
    EXPECT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

} // namespace
