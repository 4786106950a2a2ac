#pragma once

#include "platform/win32ui/CallFailed.h"

#include <windows.h>

namespace platform::win32 {

// A top-level window whose messages go to its owner's HandleMessage(message, wParam,
// lParam), which befriends this base. The owner reaches the window procedure through WM_NCCREATE's
// creation parameters and stays in the window's user data, so it answers every message from
// WM_NCCREATE to WM_NCDESTROY; only WM_GETMINMAXINFO comes earlier and gets the default
// answer. Window() is null before creation and after WM_NCDESTROY.
template <typename Owner> class BaseWindow {
public:
    HWND Window() const { return m_window; }

protected:
    BaseWindow() = default;
    // The owner destroys its window while it can still answer; a window left by a failed
    // construction is destroyed here, without its owner.
    ~BaseWindow() {
        if (m_window == nullptr)
            return;
        ::SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        ::DestroyWindow(m_window);
    }
    BaseWindow(const BaseWindow&) = delete;
    BaseWindow& operator=(const BaseWindow&) = delete;

    // Registers the window class described, with this window procedure.
    static void Register(WNDCLASSEXW windowClass) {
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &Procedure;
        if (::RegisterClassExW(&windowClass) == 0)
            ThrowCallFailed("RegisterClassExW");
    }

    // Creates the window at the given place and of no size: its owner sizes it once the
    // window's density is known.
    void Create(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                int left, int top) {
        if (::CreateWindowExW(exStyle, className, title, style, left, top, 0, 0, nullptr, nullptr,
                              ::GetModuleHandleW(nullptr), static_cast<Owner*>(this)) == nullptr)
            ThrowCallFailed("CreateWindowExW");
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        Owner* owner = nullptr;
        if (message == WM_NCCREATE) {
            owner =
                static_cast<Owner*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
            static_cast<BaseWindow*>(owner)->m_window = window;
            ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
        } else {
            owner = reinterpret_cast<Owner*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        }
        if (owner == nullptr)
            return ::DefWindowProcW(window, message, wParam, lParam);
        const LRESULT result = owner->HandleMessage(message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            static_cast<BaseWindow*>(owner)->m_window = nullptr;
        }
        return result;
    }

    HWND m_window = nullptr;
};

} // namespace platform::win32
