#include "platform/win32/LiveWait.h"

#include "platform/win32/TaskbarProgress.h"

#include <algorithm>
#include <chrono>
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

} // namespace

void WaitWithWindowAlive(HWND window, unsigned milliseconds) {
    using Clock = std::chrono::steady_clock;
    const auto total = std::chrono::milliseconds(milliseconds);
    const Clock::time_point start = Clock::now();
    // Disabled, as the owner of a modal box is: the system gives it no input, and another
    // program can tell that it is busy.
    HWND focus = ::GetFocus();
    ::EnableWindow(window, FALSE);
    {
        TaskbarProgress progress(window);
        for (auto elapsed = Clock::now() - start; elapsed < total; elapsed = Clock::now() - start) {
            progress.Show(static_cast<ULONGLONG>(elapsed / std::chrono::milliseconds(1)),
                          milliseconds);
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(total - elapsed);
            ::MsgWaitForMultipleObjectsEx(0, nullptr,
                                          static_cast<DWORD>(std::min(left, progressStep).count()),
                                          QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            MSG message;
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT) {
                    // Not ours to take: the message loop ends with it once the wait is over.
                    ::PostQuitMessage(static_cast<int>(message.wParam));
                    std::this_thread::sleep_until(start + total);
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
