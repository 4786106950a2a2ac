/*
 * Shows each kind of message box through Win32MessageBoxes while a second thread finds the box by
 * its caption, notes what it displays and answers it. TitledApplication supplies the caption that
 * thread searches for. AnswerBox polls until the dialog is visible, walks its children through
 * NoteStatic to collect texts and whether an icon is set, notes which of OK, Yes and No exist,
 * then posts the chosen button so the blocking call on the test thread returns. Each case joins
 * the thread before comparing.
 */
#include "platform/win32ui/Win32MessageBoxes.h"

#include "platform/win32/WideText.h"
#include "platform/win32ui/WindowText.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using platform::win32::Narrow;
using platform::win32::Widen;
using platform::win32::WindowText;

class TitledApplication : public platform::Application {
public:
    void SetTitle(const std::string& title) override { m_title = title; }
    const std::string& Title() const override { return m_title; }
    std::string ExeName() const override { return {}; }
    int Run(platform::Form&) override { return 0; }

private:
    // A non-ASCII caption, so finding the box by title shows the text reaches the wide calls
    // intact.
    std::string m_title = "筠栎软件安装程序";
};

struct SeenBox {
    std::vector<std::string> texts;
    bool hasIcon = false;
    std::vector<int> buttons; // of IDOK, IDYES and IDNO, those the box has
};

// Notes a static control of the box; a named function, since a callback of the system is
// stdcall on 32-bit x86, which a lambda cannot be.
BOOL CALLBACK NoteStatic(HWND child, LPARAM found) {
    // The LPARAM is the address of the SeenBox that AnswerBox hands to EnumChildWindows; returning
    // TRUE keeps the walk going over every child.
    auto& seen = *reinterpret_cast<SeenBox*>(found);
    wchar_t name[32] = {};
    ::GetClassNameW(child, name, 32);
    if (::lstrcmpiW(name, L"Static") != 0 || !::IsWindowVisible(child))
        return TRUE;
    // An icon counts only if STM_GETICON returns a handle, and once one is seen, later children
    // cannot clear the flag.
    if ((::GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        seen.hasIcon = seen.hasIcon || ::SendMessageW(child, STM_GETICON, 0, 0) != 0;
    const std::wstring text = WindowText(child);
    if (!text.empty())
        seen.texts.push_back(Narrow(text));
    return TRUE;
}

// Waits for the box captioned with the title, notes what it shows and presses the button.
SeenBox AnswerBox(const std::string& title, int button = IDOK) {
    SeenBox seen;
    // Found once shown: the box exists before its controls are filled in.
    HWND box = nullptr;
    // Up to 500 tries 10 ms apart, about five seconds; a box never found returns an empty SeenBox,
    // which fails the caller's expectations.
    for (int i = 0; i < 500 && (box == nullptr || !::IsWindowVisible(box)); ++i) {
        box = ::FindWindowW(L"#32770", Widen(title).c_str());
        ::Sleep(10);
    }
    if (box == nullptr)
        return seen;
    ::EnumChildWindows(box, NoteStatic, reinterpret_cast<LPARAM>(&seen));
    for (const int id : {IDOK, IDYES, IDNO})
        if (::GetDlgItem(box, id) != nullptr)
            seen.buttons.push_back(id);
    ::PostMessageW(box, WM_COMMAND, button, 0);
    return seen;
}

TEST(Win32MessageBoxes, ShowTheTextUnderTheTitleWithTheRightIcon) {
    TitledApplication application;
    platform::Win32MessageBoxes boxes(application);
    const struct {
        const char* what;
        std::function<void()> show;
        bool icon;
    } cases[] = {
        {"message", [&] { boxes.ShowMessage("已完成客户端安装！"); }, false},
        {"error", [&] { boxes.ShowError("已完成客户端安装！"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SeenBox seen;
        // Started before the box is shown, since showing it blocks this thread until the other
        // thread presses a button.
        std::thread answer([&] { seen = AnswerBox(application.Title()); });
        c.show();
        answer.join();
        EXPECT_EQ(seen.texts, std::vector<std::string>{"已完成客户端安装！"});
        EXPECT_EQ(seen.hasIcon, c.icon);
        EXPECT_EQ(seen.buttons, std::vector<int>{IDOK});
    }
}

TEST(Win32MessageBoxes, AskWithYesAndNoAndTellWhichWasPressed) {
    TitledApplication application;
    platform::Win32MessageBoxes boxes(application);
    for (const int pressed : {IDYES, IDNO}) {
        SCOPED_TRACE(pressed == IDYES ? "yes" : "no");
        SeenBox seen;
        std::thread answer([&] { seen = AnswerBox(application.Title(), pressed); });
        const bool yes = boxes.AskYesNo("现在打开设置固定IP地址的说明吗？");
        answer.join();
        EXPECT_EQ(yes, pressed == IDYES);
        EXPECT_EQ(seen.texts, std::vector<std::string>{"现在打开设置固定IP地址的说明吗？"});
        EXPECT_FALSE(seen.hasIcon);
        EXPECT_EQ(seen.buttons, (std::vector<int>{IDYES, IDNO}));
    }
}

} // namespace
