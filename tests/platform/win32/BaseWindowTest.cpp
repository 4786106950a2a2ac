/*
 * Tests BaseWindow through RecordingWindow, which logs each message it handles and the handle
 * Window() gives at that moment. The tests check that the handle is set from WM_NCCREATE through
 * WM_NCDESTROY and null afterwards, and that a failed RegisterClassExW or CreateWindowExW raises a
 * platform::Exception whose text begins with the call's name.
 */
#include "platform/win32ui/BaseWindow.h"

#include "platform/rules/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::win32::BaseWindow;

// BaseWindow reaches the private HandleMessage through the friend declaration below.
class RecordingWindow : public BaseWindow<RecordingWindow> {
public:
    explicit RecordingWindow(const wchar_t* className) {
        Create(0, className, L"base window test", WS_OVERLAPPED, 0, 0);
    }
    // DestroyWindow is called only while Window() still holds a handle, because the first test
    // destroys the window itself and then expects Window() to be null.
    ~RecordingWindow() {
        if (Window() != nullptr)
            ::DestroyWindow(Window());
    }

    static void RegisterItsClass(const wchar_t* className) {
        WNDCLASSEXW windowClass{};
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className;
        Register(windowClass);
    }

    std::vector<UINT> messages;
    std::vector<HWND> windowsSeen;

private:
    friend class BaseWindow<RecordingWindow>;

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        messages.push_back(message);
        windowsSeen.push_back(Window());
        return ::DefWindowProcW(Window(), message, wParam, lParam);
    }
};

bool Saw(const RecordingWindow& window, UINT message) {
    return std::find(window.messages.begin(), window.messages.end(), message) !=
           window.messages.end();
}

// Takes a plain function pointer, so only captureless lambdas convert to it. Exceptions other than
// platform::Exception pass through.
std::string FailureOf(void (*action)()) {
    try {
        action();
    } catch (const platform::Exception& error) {
        return error.what();
    }
    return "no failure";
}

TEST(BaseWindow, ItsOwnerAnswersFromCreationToTheEnd) {
    RecordingWindow::RegisterItsClass(L"BaseWindowTest");
    RecordingWindow window(L"BaseWindowTest");
    HWND handle = window.Window();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(window.messages.front(), static_cast<UINT>(WM_NCCREATE));
    EXPECT_TRUE(Saw(window, WM_CREATE));
    ::DestroyWindow(handle);
    EXPECT_EQ(window.messages.back(), static_cast<UINT>(WM_NCDESTROY));
    EXPECT_TRUE(Saw(window, WM_DESTROY));
    // Every handled message, WM_NCCREATE included, saw the final handle, so Window() is set before
    // the first message reaches HandleMessage.
    for (HWND seen : window.windowsSeen)
        EXPECT_EQ(seen, handle);
    EXPECT_EQ(window.Window(), nullptr);
    EXPECT_FALSE(::IsWindow(handle));
}

TEST(BaseWindow, AFailedRegistrationOrCreationNamesTheCall) {
    EXPECT_EQ(FailureOf([] {
                  // rfind with position 0 returns 0 only when the text starts with the prefix.
                  RecordingWindow window(L"NoSuchClassOfBaseWindowTest");
              }).rfind("CreateWindowExW: ", 0),
              0u);
    RecordingWindow::RegisterItsClass(L"BaseWindowTestTwice");
    EXPECT_EQ(FailureOf([] {
                  RecordingWindow::RegisterItsClass(L"BaseWindowTestTwice");
              }).rfind("RegisterClassExW: ", 0),
              0u);
}

} // namespace
