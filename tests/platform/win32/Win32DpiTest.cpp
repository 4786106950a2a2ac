// The window at the density of the screen it runs on. The prefix's LogPixels gives that
// density; dpi-window-test.sh runs this program once for each, naming the density expected
// in EXPECTED_DPI. The program carries the launcher's manifest and resources.
#include "platform/rules/DpiScale.h"
#include "platform/rules/ViewRules.h"
#include "platform/win32/WideText.h"
#include "platform/win32ui/GdiObject.h"
#include "platform/win32ui/Win32FormView.h"
#include "platform/win32ui/WindowDpi.h"
#include "tests/support/RecordingForm.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

using platform::ControlKind;
using platform::ScaleToDpi;
using platform::win32::Win32FormView;

int ExpectedDpi() {
    const char* dpi = std::getenv("EXPECTED_DPI");
    return dpi != nullptr ? std::atoi(dpi) : 96;
}

// A control's rectangle relative to its parent's client area.
RECT PlaceOf(HWND control) {
    RECT place{};
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

void ExpectLaidOutAt(Win32FormView& view, RecordingForm& form, int dpi) {
    RECT client{};
    ::GetClientRect(view.Window(), &client);
    EXPECT_NEAR(client.right, ScaleToDpi(form.Description().clientWidth, dpi), 1);
    EXPECT_NEAR(client.bottom, ScaleToDpi(form.Description().clientHeight, dpi), 1);
    for (platform::Control* control : form.Controls()) {
        const platform::ControlDescription& description = control->Description();
        if (description.kind == ControlKind::Component)
            continue;
        SCOPED_TRACE(description.name);
        const RECT place = PlaceOf(view.ControlWindow(description.name));
        const platform::PixelRect expected = platform::ScaledRect(description, dpi);
        EXPECT_NEAR(place.left, expected.left, 1);
        EXPECT_NEAR(place.top, expected.top, 1);
        EXPECT_NEAR(place.right - place.left, expected.width, 1);
        EXPECT_NEAR(place.bottom - place.top, expected.height, 1);
        LOGFONTW font{};
        ::GetObjectW(reinterpret_cast<HFONT>(
                         ::SendMessageW(view.ControlWindow(description.name), WM_GETFONT, 0, 0)),
                     sizeof font, &font);
        EXPECT_EQ(font.lfHeight, -ScaleToDpi(EffectiveFont(form, description).pixelSize, dpi));
    }
}

class Win32DpiTest : public ::testing::Test {
protected:
    RecordingForm m_form;
    Win32FormView m_view{m_form};
};

TEST_F(Win32DpiTest, TheWindowIsDrawnAtTheScreensDensity) {
    ASSERT_EQ(platform::win32::DpiOf(m_view.Window()), ExpectedDpi());
    ExpectLaidOutAt(m_view, m_form, ExpectedDpi());
}

// What shows on one line (labels without word wrap, edits, buttons, group box titles) is
// measured with the control's own font: it must not be cut. Hidden controls never show.
TEST_F(Win32DpiTest, EverySingleLineTextShownFitsItsControl) {
    ::ShowWindow(m_view.Window(), SW_SHOWNA);
    const platform::win32::WindowDc screenDc(nullptr);
    const HDC screen = screenDc.Get();
    for (platform::Control* control : m_form.Controls()) {
        const platform::ControlDescription& description = control->Description();
        HWND window = m_view.ControlWindow(description.name);
        if (window == nullptr || !::IsWindowVisible(window) ||
            (description.kind == ControlKind::Label && description.wordWrap))
            continue;
        SCOPED_TRACE(description.name);
        const std::wstring text = platform::win32::Widen(control->Caption());
        RECT needed{0, 0, 0, 0};
        {
            const platform::win32::SelectedObject font(
                screen, reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)));
            ::DrawTextW(screen, text.c_str(), static_cast<int>(text.size()), &needed,
                        DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        }
        RECT room{};
        ::GetClientRect(window, &room);
        int width = needed.right;
        if (description.glyph != platform::Glyph::None) // the glyph and the gap beside it
            width += ScaleToDpi(platform::glyphSize + 4, ExpectedDpi());
        EXPECT_LE(width, room.right) << platform::win32::Narrow(text);
        EXPECT_LE(needed.bottom, room.bottom) << platform::win32::Narrow(text);
    }
}

// Moved to a monitor of another density, the window takes the rectangle the system suggests
// and lays every control out again with fonts of the new size. Wine keeps the frame at the
// density the window was made at, so the suggestion here keeps that frame too.
TEST_F(Win32DpiTest, WindowMovedToAnotherDensityIsLaidOutAgain) {
    const int dpi = ExpectedDpi() == 192 ? 120 : 192;
    RECT before{};
    RECT client{};
    ::GetWindowRect(m_view.Window(), &before);
    ::GetClientRect(m_view.Window(), &client);
    const SIZE frame{before.right - before.left - client.right + ScaleToDpi(513, dpi),
                     before.bottom - before.top - client.bottom + ScaleToDpi(600, dpi)};
    RECT suggested{before.left + 10, before.top + 20, before.left + 10 + frame.cx,
                   before.top + 20 + frame.cy};
    ::SendMessageW(m_view.Window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    RECT after{};
    ::GetWindowRect(m_view.Window(), &after);
    EXPECT_EQ(after.left, suggested.left);
    EXPECT_EQ(after.top, suggested.top);
    EXPECT_EQ(after.right - after.left, frame.cx);
    EXPECT_EQ(after.bottom - after.top, frame.cy);
    ExpectLaidOutAt(m_view, m_form, dpi);
}

} // namespace
