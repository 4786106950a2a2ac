#include "platform/win32ui/LiveWait.h"

#include "platform/win32ui/TaskbarProgress.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace platform::win32 {
namespace {

// How often the taskbar button's progress moves during a wait.
constexpr std::chrono::milliseconds progressStep{250};

// What the window takes no part of during a wait: keys, which still reach the focused control
// of a disabled window, and the mouse.
bool IsInput(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

// Runs the thread's messages but input until the handle, when there is one, is signalled
// and the deadline, when there is one, has passed; the taskbar button shows the time's
// progress where there is a deadline.
void KeepAlive(HWND window, HANDLE ended, std::optional<std::chrono::milliseconds> total) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto over = [&] {
        return (ended == nullptr || ::WaitForSingleObject(ended, 0) == WAIT_OBJECT_0) &&
               (!total || Clock::now() - start >= *total);
    };
    // Disabled, as the owner of a modal box is: the system gives it no input, and another
    // program can tell that it is busy.
    HWND focus = ::GetFocus();
    ::EnableWindow(window, FALSE);
    {
        TaskbarProgress progress(window);
        while (!over()) {
            DWORD step = static_cast<DWORD>(progressStep.count());
            if (total) {
                const auto elapsed = Clock::now() - start;
                progress.Show(static_cast<ULONGLONG>(elapsed / std::chrono::milliseconds(1)),
                              static_cast<ULONGLONG>(total->count()));
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(*total - elapsed);
                step =
                    static_cast<DWORD>(std::clamp(left, decltype(left){0}, progressStep).count());
            }
            ::MsgWaitForMultipleObjectsEx(ended == nullptr ? 0 : 1, &ended, step, QS_ALLINPUT,
                                          MWMO_INPUTAVAILABLE);
            MSG message;
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT) {
                    // Not ours to take: the message loop ends with it once the wait is over.
                    ::PostQuitMessage(static_cast<int>(message.wParam));
                    if (ended != nullptr)
                        ::WaitForSingleObject(ended, INFINITE);
                    if (total)
                        std::this_thread::sleep_until(start + *total);
                    break;
                }
                if (IsInput(message.message))
                    continue;
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
        }
    }
    ::EnableWindow(window, TRUE);
    if (focus != nullptr)
        ::SetFocus(focus);
}

} // namespace

void WaitWithWindowAlive(HWND window, unsigned milliseconds) {
    KeepAlive(window, nullptr, std::chrono::milliseconds(milliseconds));
}

void WaitWithWindowAlive(HWND window, HANDLE ended) {
    KeepAlive(window, ended, std::nullopt);
}

void RefreshCursor(HWND window) {
    POINT point{};
    if (!::GetCursorPos(&point))
        return;
    HWND under = ::WindowFromPoint(point);
    if (under == window || ::IsChild(window, under))
        ::SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

} // namespace platform::win32
