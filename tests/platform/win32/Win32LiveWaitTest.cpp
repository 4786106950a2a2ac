// A fixed wait on the window's thread: the window keeps answering the system, and what the
// user does meanwhile is dropped, never run after the wait.
#include "platform/win32/Handle.h"
#include "platform/win32/WideText.h"
#include "platform/win32loader/ProgramPath.h"
#include "platform/win32ui/Win32FormView.h"
#include "tests/support/RecordingForm.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using platform::win32::Handle;
using platform::win32::Win32FormView;

// Step one's button waits, as step one does; every click is recorded.
class WaitingForm : public RecordingForm {
public:
    std::function<void()> stepOne;
    void Click(const std::string& controlName) override {
        RecordingForm::Click(controlName);
        if (controlName == "BitBtn2" && stepOne)
            stepOne();
    }
};

// Runs the window's messages for a while, so that anything left queued gets its chance.
void RunMessagesFor(Clock::duration time) {
    for (const auto end = Clock::now() + time; Clock::now() < end;) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::Sleep(10);
    }
}

// hung_window_probe, beside this program, started with its arguments.
Handle StartProbe(const std::wstring& arguments) {
    const std::filesystem::path probe =
        std::filesystem::path(platform::win32::ProgramPath()).parent_path() /
        L"hung_window_probe.exe";
    std::wstring commandLine = L"\"" + probe.wstring() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(probe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process))
        return Handle(nullptr);
    const Handle thread(process.hThread);
    return Handle(process.hProcess);
}

// The probe's exit code once it has ended, the window's messages running meanwhile.
DWORD ProbeResult(const Handle& probe) {
    const auto end = Clock::now() + 15s;
    while (::WaitForSingleObject(probe.Get(), 0) == WAIT_TIMEOUT && Clock::now() < end)
        RunMessagesFor(50ms);
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(probe.Get(), &code);
    return code;
}

class Win32LiveWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::ShowWindow(m_view.Window(), SW_SHOWNORMAL);
        ::UpdateWindow(m_view.Window());
    }

    std::wstring ProbeArguments(const char* delayMs) {
        return L"\"" + platform::win32::Widen(m_form.Description().caption) + L"\" " +
               platform::win32::Widen(delayMs) + L" \"1、安装客户端\"";
    }

    WaitingForm m_form;
    Win32FormView m_view{m_form};
};

// Windows calls a window hung when its thread takes no message for 5 s.
TEST_F(Win32LiveWaitTest, ASecondProgramFindsTheWindowAnsweringAndItsClickDropped) {
    Clock::duration waited{};
    m_form.stepOne = [&] {
        const auto start = Clock::now();
        m_view.Wait(9000);
        waited = Clock::now() - start;
    };
    const Handle probe = StartProbe(ProbeArguments("6500"));
    ASSERT_TRUE(probe.Valid());
    ::SendMessageW(m_view.ControlWindow("BitBtn2"), BM_CLICK, 0, 0);
    EXPECT_EQ(ProbeResult(probe), 0u);
    EXPECT_GE(waited, 9000ms);
    RunMessagesFor(500ms);
    EXPECT_EQ(m_form.clicks, std::vector<std::string>{"BitBtn2"});

    // The same click once the wait is over reaches the form: the probe clicks as a user does.
    EXPECT_EQ(ProbeResult(StartProbe(ProbeArguments("0"))), 0u);
    RunMessagesFor(500ms);
    EXPECT_EQ(m_form.clicks, (std::vector<std::string>{"BitBtn2", "BitBtn5"}));
}

// Keys, the mouse and a close request during the wait all come to nothing, also afterwards.
// A timer's procedure takes no context: the view it acts on, and the event it sets once it
// has sent everything, when there is one.
Win32FormView* inputView = nullptr;
HANDLE inputSent = nullptr;

// Keys, clicks and a close request, as a user or another program sends them. A named
// function, not a lambda: a callback of the system is stdcall on 32-bit x86.
VOID CALLBACK SendInputDuringTheWait(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    HWND window = inputView->Window();
    HWND button = inputView->ControlWindow("BitBtn5");
    ::PostMessageW(window, WM_KEYDOWN, VK_RETURN, 0); // the default button's key
    ::PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ::SendMessageW(button, BM_CLICK, 0, 0); // as another program would send it
    ::SendMessageW(window, WM_CLOSE, 0, 0);
    ::PostMessageW(window, WM_SYSKEYDOWN, VK_F4, 1 << 29);
    if (inputSent != nullptr)
        ::SetEvent(inputSent);
}

TEST_F(Win32LiveWaitTest, KeysClicksAndCloseRequestsDuringTheWaitAreDropped) {
    inputView = &m_view;
    m_form.stepOne = [&] {
        ::SetTimer(nullptr, 0, 100, SendInputDuringTheWait);
        m_view.Wait(600);
    };
    ::SendMessageW(m_view.ControlWindow("BitBtn2"), BM_CLICK, 0, 0);
    ::PostQuitMessage(0);
    m_view.Run(); // Enter would be handled here, had it been kept
    EXPECT_TRUE(::IsWindow(m_view.Window()));
    EXPECT_EQ(m_form.clicks, std::vector<std::string>{"BitBtn2"});
}

// Work on a thread of its own, which ends once the input has been sent: meanwhile the window
// is disabled, and everything sent comes to nothing, as in a fixed wait.
struct Work {
    HWND window;
    bool windowDisabled = false;
};

DWORD WINAPI WorkUntilTheInputIsSent(void* context) {
    auto& work = *static_cast<Work*>(context);
    ::WaitForSingleObject(inputSent, INFINITE);
    work.windowDisabled = !::IsWindowEnabled(work.window);
    return 0;
}

TEST_F(Win32LiveWaitTest, WorkOnAThreadOfItsOwnIsSpentAsAWait) {
    inputView = &m_view;
    const Handle sent(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    inputSent = sent.Get();
    Work work{m_view.Window()};
    m_form.stepOne = [&] {
        ::SetTimer(nullptr, 0, 100, SendInputDuringTheWait);
        const Handle thread(::CreateThread(nullptr, 0, WorkUntilTheInputIsSent, &work, 0, nullptr));
        m_view.WaitUntil(thread.Get());
    };
    ::SendMessageW(m_view.ControlWindow("BitBtn2"), BM_CLICK, 0, 0);
    ::PostQuitMessage(0);
    m_view.Run();
    inputSent = nullptr;
    EXPECT_TRUE(work.windowDisabled);
    EXPECT_TRUE(::IsWindowEnabled(m_view.Window()));
    EXPECT_EQ(m_form.clicks, std::vector<std::string>{"BitBtn2"});
}

} // namespace
