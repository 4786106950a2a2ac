// The window as operators who need high contrast or the keyboard alone meet it, built as the
// launcher is (its manifest: common controls 6, themed): its colours as painted, outside high
// contrast and under it, switched at once when the system says so; the help link by Tab,
// Enter and Space with its focus rectangle. The high-contrast setting comes through the view's
// seam, since Wine always reports it off; the scheme's colours are the system's own.
#include "platform/win32ui/GdiObject.h"
#include "platform/win32ui/Win32FormView.h"
#include "tests/support/RecordingForm.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using platform::win32::Win32FormView;

constexpr COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0), red = RGB(255, 0, 0),
                   navy = RGB(0, 0, 128), blue = RGB(0, 0, 255), fuchsia = RGB(255, 0, 255),
                   yellow = RGB(255, 255, 0), green = RGB(63, 242, 63);

// The colours of Windows' "High Contrast Black" scheme that the view uses.
constexpr int schemeIndexes[] = {COLOR_WINDOW,  COLOR_WINDOWTEXT, COLOR_BTNFACE,
                                 COLOR_BTNTEXT, COLOR_HOTLIGHT,   COLOR_GRAYTEXT};
constexpr COLORREF schemeColors[] = {black, white, black, white, yellow, green};

// Puts the high-contrast scheme in place of the system's colours for as long as it lives.
class HighContrastScheme {
public:
    HighContrastScheme() {
        for (int index : schemeIndexes)
            m_saved.push_back(::GetSysColor(index));
        ::SetSysColors(std::size(schemeIndexes), schemeIndexes, schemeColors);
    }
    ~HighContrastScheme() {
        ::SetSysColors(std::size(schemeIndexes), schemeIndexes, m_saved.data());
    }
    HighContrastScheme(const HighContrastScheme&) = delete;
    HighContrastScheme& operator=(const HighContrastScheme&) = delete;

private:
    std::vector<COLORREF> m_saved;
};

// The window's client area as it shows once everything is painted.
class Capture {
public:
    explicit Capture(HWND window) : m_window(window) {
        ::RedrawWindow(window, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        RECT client{};
        ::GetClientRect(window, &client);
        m_width = client.right;
        m_height = client.bottom;
        m_info.bmiHeader.biSize = sizeof m_info.bmiHeader;
        m_info.bmiHeader.biWidth = m_width;
        m_info.bmiHeader.biHeight = -m_height; // top-down
        m_info.bmiHeader.biPlanes = 1;
        m_info.bmiHeader.biBitCount = 32;
        m_info.bmiHeader.biCompression = BI_RGB;
        m_pixels.resize(static_cast<std::size_t>(m_width) * m_height);
        const platform::win32::WindowDc screen(window);
        const std::unique_ptr<std::remove_pointer_t<HDC>, decltype(&::DeleteDC)> memory(
            ::CreateCompatibleDC(screen.Get()), &::DeleteDC);
        const std::unique_ptr<std::remove_pointer_t<HBITMAP>, platform::win32::GdiObjectDeleter>
            bitmap(::CreateCompatibleBitmap(screen.Get(), m_width, m_height));
        {
            const platform::win32::SelectedObject selected(memory.get(), bitmap.get());
            ::BitBlt(memory.get(), 0, 0, m_width, m_height, screen.Get(), 0, 0, SRCCOPY);
        }
        ::GetDIBits(memory.get(), bitmap.get(), 0, m_height, m_pixels.data(), &m_info,
                    DIB_RGB_COLORS);
    }

    // The colours of the pixels in the control's rectangle, or in its top rows only (a group
    // box's title), row by row.
    std::vector<COLORREF> Pixels(HWND control, int topRows = 0) const {
        RECT area{};
        ::GetWindowRect(control, &area);
        ::MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&area), 2);
        if (topRows > 0)
            area.bottom = area.top + topRows;
        std::vector<COLORREF> pixels;
        for (LONG y = std::max(area.top, 0L); y < std::min<LONG>(area.bottom, m_height); ++y)
            for (LONG x = std::max(area.left, 0L); x < std::min<LONG>(area.right, m_width); ++x) {
                const DWORD pixel = m_pixels[static_cast<std::size_t>(y) * m_width + x];
                pixels.push_back(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
            }
        return pixels;
    }

    long Count(HWND control, COLORREF color, int topRows = 0) const {
        const std::vector<COLORREF> pixels = Pixels(control, topRows);
        return std::count(pixels.begin(), pixels.end(), color);
    }

    void SaveBitmap(const std::string& path) const {
        BITMAPFILEHEADER file{};
        const DWORD bytes = static_cast<DWORD>(m_pixels.size() * sizeof(DWORD));
        file.bfType = 0x4D42; // "BM"
        file.bfOffBits = sizeof file + sizeof m_info.bmiHeader;
        file.bfSize = file.bfOffBits + bytes;
        if (FILE* out = std::fopen(path.c_str(), "wb")) {
            std::fwrite(&file, sizeof file, 1, out);
            std::fwrite(&m_info.bmiHeader, sizeof m_info.bmiHeader, 1, out);
            std::fwrite(m_pixels.data(), bytes, 1, out);
            std::fclose(out);
        }
    }

private:
    HWND m_window;
    int m_width = 0, m_height = 0;
    BITMAPINFO m_info{};
    std::vector<DWORD> m_pixels;
};

// A colour that a control must show and colours it must not.
struct Look {
    const char* control;
    int topRows; // 0: the whole control; otherwise its title's rows
    COLORREF shown;
    std::vector<COLORREF> absent;
};

const std::vector<Look> describedLooks = {
    {"Label5", 0, red, {}},   {"Label4", 0, fuchsia, {}},  {"Label4", 0, yellow, {}},
    {"Label3", 0, blue, {}},  {"GroupBox1", 16, navy, {}}, {"GroupBox2", 16, navy, {}},
    {"BitBtn2", 0, navy, {}}, // the group box's font, colour included
};

// Every text in the theme's colours: nothing described is left, the notes' yellow included.
const std::vector<Look> highContrastLooks = {
    {"Label5", 0, white, {red}},      {"Label4", 0, white, {fuchsia, yellow}},
    {"Label3", 0, yellow, {blue}},    {"GroupBox1", 16, white, {navy}},
    {"GroupBox2", 16, white, {navy}}, {"BitBtn2", 0, white, {}},
    {"BitBtn3", 0, green, {}}, // disabled
};

void ExpectLooks(const Win32FormView& view, const std::vector<Look>& looks) {
    const Capture capture(view.Window());
    for (const Look& look : looks) {
        SCOPED_TRACE(look.control);
        HWND control = view.ControlWindow(look.control);
        EXPECT_GT(capture.Count(control, look.shown, look.topRows), 0);
        for (COLORREF absent : look.absent)
            EXPECT_EQ(capture.Count(control, absent, look.topRows), 0);
    }
}

class Win32AccessibilityTest : public ::testing::Test {
protected:
    void Show(Win32FormView& view) {
        ::ShowWindow(view.Window(), SW_SHOWNORMAL);
        ::UpdateWindow(view.Window());
    }

    RecordingForm m_form;
    bool m_highContrast = false;
};

// Outside high contrast the window looks exactly as described, group box titles included.
TEST_F(Win32AccessibilityTest, TheDescribedColoursShowOutsideHighContrast) {
    Win32FormView view(m_form, [this] { return m_highContrast; });
    Show(view);
    ExpectLooks(view, describedLooks);
}

// On at start: the theme's colours from the first paint. Saved as the screenshot.
TEST_F(Win32AccessibilityTest, UnderHighContrastAtStartEveryTextTakesTheThemesColours) {
    const HighContrastScheme scheme;
    m_highContrast = true;
    Win32FormView view(m_form, [this] { return m_highContrast; });
    Show(view);
    ExpectLooks(view, highContrastLooks);
    Capture(view.Window()).SaveBitmap(SCREENSHOT_PATH);
}

// Switched while the window is open, on whichever message the system sends, and back.
TEST_F(Win32AccessibilityTest, TheWindowFollowsTheSettingAtOnce) {
    Win32FormView view(m_form, [this] { return m_highContrast; });
    Show(view);
    const HighContrastScheme scheme;
    for (UINT message : {WM_SYSCOLORCHANGE, WM_SETTINGCHANGE, WM_THEMECHANGED}) {
        SCOPED_TRACE(message);
        m_highContrast = true;
        ::SendMessageW(view.Window(), message,
                       message == WM_SETTINGCHANGE ? SPI_SETHIGHCONTRAST : 0, 0);
        ExpectLooks(view, highContrastLooks);
        m_highContrast = false;
        ::SendMessageW(view.Window(), message,
                       message == WM_SETTINGCHANGE ? SPI_SETHIGHCONTRAST : 0, 0);
        const Capture capture(view.Window());
        EXPECT_GT(capture.Count(view.ControlWindow("Label5"), red), 0);
        EXPECT_GT(capture.Count(view.ControlWindow("Label3"), blue), 0);
    }
}

// Tab goes from the first step button to the help link (the other two are disabled), which
// then shows its focus rectangle; Space opens it (Enter is in the table of enterCases).
TEST_F(Win32AccessibilityTest, TabReachesTheHelpLinkWhichShowsItsFocusAndOpensBySpace) {
    Win32FormView view(m_form, [this] { return m_highContrast; });
    Show(view);
    HWND link = view.ControlWindow("Label3");
    ::SetFocus(view.ControlWindow("BitBtn2"));
    const std::vector<COLORREF> unfocused = Capture(view.Window()).Pixels(link);
    ::PostMessageW(view.ControlWindow("BitBtn2"), WM_KEYDOWN, VK_TAB, 0);
    ::PostQuitMessage(0);
    view.Run();
    ASSERT_EQ(::GetFocus(), link);
    EXPECT_NE(Capture(view.Window()).Pixels(link), unfocused);

    ::PostMessageW(link, WM_KEYDOWN, VK_SPACE, 0);
    ::PostQuitMessage(0);
    view.Run();
    EXPECT_EQ(m_form.clicks, std::vector<std::string>{"Label3"});
}

// What a screen reader reads through the system's accessibility interface (under Wine, its
// oleacc): names from the controls' texts, the hidden ones invisible, the disabled ones
// unavailable, and the help link a focusable link whose default action opens it.
struct Told {
    std::wstring name;
    LONG role = 0;
    LONG state = 0;
};

Told TellOf(HWND window) {
    Told told;
    IAccessible* object = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&object))))
        return told;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    if (object->get_accName(self, &name) == S_OK && name != nullptr)
        told.name = name;
    ::SysFreeString(name);
    VARIANT value{};
    if (object->get_accRole(self, &value) == S_OK && value.vt == VT_I4)
        told.role = value.lVal;
    if (object->get_accState(self, &value) == S_OK && value.vt == VT_I4)
        told.state = value.lVal;
    object->Release();
    return told;
}

TEST_F(Win32AccessibilityTest, AScreenReaderIsToldNamesStatesAndTheLinkAsALink) {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    {
        Win32FormView view(m_form, [this] { return m_highContrast; });
        Show(view);
        EXPECT_EQ(TellOf(view.Window()).name, L"筠栎软件安装程序");
        const struct {
            const char* control;
            const wchar_t* name;
            LONG state; // must be among the states told
        } controls[] = {
            {"Label5", L"1、请按顺序执行以下操作！否则可能无法正常使用本软件！！", 0},
            {"GroupBox1", L"一、服务端安装（只需在一台做服务器的计算机上安装）", 0},
            {"BitBtn2", L"第一步", 0},
            {"BitBtn3", L"第二步", STATE_SYSTEM_UNAVAILABLE},
            {"BitBtn1", L"退    出", 0},
            {"Label1", nullptr, STATE_SYSTEM_INVISIBLE},
            {"GroupBox4", nullptr, STATE_SYSTEM_INVISIBLE},
        };
        for (const auto& expected : controls) {
            SCOPED_TRACE(expected.control);
            const Told told = TellOf(view.ControlWindow(expected.control));
            if (expected.name != nullptr) {
                EXPECT_EQ(told.name, expected.name);
            }
            EXPECT_EQ(told.state & expected.state, expected.state);
        }

        const Told link = TellOf(view.ControlWindow("Label3"));
        EXPECT_EQ(link.name, L"怎样设置固定IP地址？");
        EXPECT_EQ(link.role, ROLE_SYSTEM_LINK);
        EXPECT_NE(link.state & STATE_SYSTEM_FOCUSABLE, 0);

        IAccessible* object = nullptr;
        ASSERT_TRUE(SUCCEEDED(::AccessibleObjectFromWindow(view.ControlWindow("Label3"),
                                                           OBJID_CLIENT, __uuidof(IAccessible),
                                                           reinterpret_cast<void**>(&object))));
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        EXPECT_EQ(object->accDoDefaultAction(self), S_OK);
        object->Release();
        ::PostQuitMessage(0);
        view.Run();
        EXPECT_EQ(m_form.clicks, std::vector<std::string>{"Label3"});
    }
    ::CoUninitialize();
}

// What a screen reader that lists a window's controls gets through oleacc: each child the
// object of a control, named as the control, that WindowFromAccessibleObject leads back to.
using Listed = std::pair<HWND, std::wstring>;

HRESULT NameOf(IAccessible* object, const VARIANT& child, std::wstring& told) {
    BSTR name = nullptr;
    const HRESULT result = object->get_accName(child, &name);
    if (result == S_OK && name != nullptr)
        told = name;
    ::SysFreeString(name);
    return result;
}

std::vector<Listed> ChildrenOf(IAccessible* object) {
    LONG count = 0;
    EXPECT_EQ(object->get_accChildCount(&count), S_OK);
    std::vector<VARIANT> children(std::max(count, 1L)); // AccessibleChildren refuses no array
    LONG obtained = 0;
    EXPECT_TRUE(SUCCEEDED(::AccessibleChildren(object, 0, count, children.data(), &obtained)));
    std::vector<Listed> listed;
    for (LONG i = 0; i < obtained; ++i) {
        VARIANT& child = children[i];
        IAccessible* childObject = nullptr;
        if (child.vt == VT_DISPATCH &&
            SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&childObject)))) {
            VARIANT self{};
            self.vt = VT_I4;
            self.lVal = CHILDID_SELF;
            HWND window = nullptr;
            ::WindowFromAccessibleObject(childObject, &window);
            std::wstring name;
            // Wine's objects of child windows have no name yet, where Windows' tell the
            // window's text: there the control's own object tells it.
            if (NameOf(childObject, self, name) == E_NOTIMPL && window != nullptr)
                name = TellOf(window).name;
            listed.emplace_back(window, name);
            childObject->Release();
        } else {
            std::wstring name; // a child known by its number alone
            NameOf(object, child, name);
            listed.emplace_back(nullptr, name);
        }
        ::VariantClear(&child);
    }
    std::ranges::sort(listed);
    return listed;
}

// Asked of the object of a window: its children, its window, the interfaces the system's
// standard object of the window has, asked directly as screen readers ask for services, and
// an identity of its own.
void ExpectAScreenReaderFinds(HWND window, const std::vector<Listed>& children) {
    IAccessible* object = nullptr;
    ASSERT_TRUE(SUCCEEDED(::AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                       reinterpret_cast<void**>(&object))));
    EXPECT_EQ(ChildrenOf(object), children);
    HWND found = nullptr;
    EXPECT_EQ(::WindowFromAccessibleObject(object, &found), S_OK);
    EXPECT_EQ(found, window);

    IAccessible* standard = nullptr;
    ASSERT_EQ(::CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&standard)),
              S_OK);
    const struct {
        const char* name;
        IID id;
    } interfaces[] = {{"IEnumVARIANT", __uuidof(IEnumVARIANT)},
                      {"IOleWindow", __uuidof(IOleWindow)},
                      {"IServiceProvider", __uuidof(IServiceProvider)}};
    for (const auto& queried : interfaces) {
        SCOPED_TRACE(queried.name);
        IUnknown *ours = nullptr, *standards = nullptr;
        EXPECT_EQ(object->QueryInterface(queried.id, reinterpret_cast<void**>(&ours)),
                  standard->QueryInterface(queried.id, reinterpret_cast<void**>(&standards)));
        if (ours != nullptr)
            ours->Release();
        if (standards != nullptr)
            standards->Release();
    }
    standard->Release();

    IUnknown* identity = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    IAccessible* again = nullptr;
    EXPECT_EQ(identity->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&again)),
              S_OK);
    EXPECT_EQ(again, object);
    if (again != nullptr)
        again->Release();
    identity->Release();
    object->Release();
}

// Asked from an apartment of its own, as from a screen reader's process: every answer crosses
// through COM, while the window's thread answers in its message loop.
TEST_F(Win32AccessibilityTest, AScreenReaderListsTheWindowsControlsAndFindsTheirWindows) {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    {
        Win32FormView view(m_form, [this] { return m_highContrast; });
        Show(view);
        const struct {
            const char* control;
            const wchar_t* name;
        } windowsControls[] = {
            {"Label5", L"1、请按顺序执行以下操作！否则可能无法正常使用本软件！！"},
            {"Label6",
             L"2、请用本程序安装完服务端后，完整复制此程序目录到客户端计算机安装客户端程序！！"},
            {"GroupBox1", L"一、服务端安装（只需在一台做服务器的计算机上安装）"},
            {"GroupBox2", L"二、客户端安装（所有用到本软件的计算机都需安装）"},
            {"BitBtn1", L"退    出"},
        };
        std::vector<Listed> expected;
        for (const auto& control : windowsControls)
            expected.emplace_back(view.ControlWindow(control.control), control.name);
        std::ranges::sort(expected);

        const DWORD windowThread = ::GetCurrentThreadId();
        HWND link = view.ControlWindow("Label3");
        std::thread reader([&] {
            if (SUCCEEDED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
                {
                    SCOPED_TRACE("the window");
                    ExpectAScreenReaderFinds(view.Window(), expected);
                }
                {
                    SCOPED_TRACE("the help link, a static: no children of its own");
                    ExpectAScreenReaderFinds(link, {});
                }
                ::CoUninitialize();
            } else {
                ADD_FAILURE() << "CoInitializeEx";
            }
            ::PostThreadMessageW(windowThread, WM_QUIT, 0, 0);
        });
        view.Run();
        reader.join();
    }
    ::CoUninitialize();
}

// During a wait the window is told busy, at once (a state-change event), and no longer after.
LONG windowStateDuringWait = 0;
HWND waitingWindow = nullptr;
std::vector<HWND> stateChanges;

void CALLBACK ReadStateDuringWait(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    windowStateDuringWait = TellOf(waitingWindow).state;
}

void CALLBACK RecordStateChange(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                                DWORD) {
    if (object == OBJID_CLIENT && child == CHILDID_SELF)
        stateChanges.push_back(window);
}

TEST_F(Win32AccessibilityTest, AScreenReaderIsToldTheWindowIsBusyDuringAWait) {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    {
        Win32FormView view(m_form, [this] { return m_highContrast; });
        Show(view);
        waitingWindow = view.Window();
        stateChanges.clear();
        HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE,
                                               nullptr, &RecordStateChange, ::GetCurrentProcessId(),
                                               ::GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
        ::SetTimer(nullptr, 0, 100, &ReadStateDuringWait);
        view.Wait(400);
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&message);
        ::UnhookWinEvent(hook);
        EXPECT_NE(windowStateDuringWait & STATE_SYSTEM_BUSY, 0);
        EXPECT_EQ(TellOf(view.Window()).state & STATE_SYSTEM_BUSY, 0);
        EXPECT_GE(std::count(stateChanges.begin(), stateChanges.end(), view.Window()), 2);
    }
    ::CoUninitialize();
}

} // namespace
