#pragma once

#include "platform/Window.h"
#include "platform/win32ui/BaseWindow.h"
#include "platform/win32ui/ControlWindows.h"
#include "platform/win32ui/GdiObject.h"
#include "platform/win32ui/HighContrast.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::win32 {

// The window as real Win32 controls, built from a form's description and controls: each at
// its described pixels scaled to the window's density, with its font and colours, following
// every change of its control at once. While the system's high contrast is on (asked at start
// and whenever the system's colours, settings or theme change) every text and background takes
// the theme's colours instead. Clicks on buttons and labels, Enter for the focused button or
// link or the default button, and Space on the focused link go to Form::Click; the window
// closes only when the form asks for it, which ends the message loop.
class Win32FormView : public BaseWindow<Win32FormView>, private FormObserver {
public:
    explicit Win32FormView(Form& form, HighContrastQuery highContrastOn = SystemHighContrastOn);
    ~Win32FormView() override;
    Win32FormView(const Win32FormView&) = delete;
    Win32FormView& operator=(const Win32FormView&) = delete;

    // The window of the named control; nullptr for a component or an unknown name.
    HWND ControlWindow(const std::string& controlName) const;

    // Shows the window and runs the message loop until the window is destroyed.
    void Run();

    // Spends a fixed wait on the window's thread, at least the time given: the window keeps
    // painting and answering the system, shows the busy cursor and the wait's progress on its
    // taskbar button, and drops every click, key and close request made meanwhile. It is
    // disabled meanwhile, which tells other programs that it is busy, and screen readers are
    // told that it is busy.
    void Wait(unsigned milliseconds);
    // The same until the handle (the thread of work done meanwhile) is signalled.
    void WaitUntil(HANDLE ended);

private:
    friend class BaseWindow<Win32FormView>;

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Runs the wait with the window marked busy and the busy cursor shown.
    void Busy(const std::function<void()>& wait);

    void ApplyDpi(int dpi);
    HWND ParentOf(const ControlDescription& description) const;
    const ControlView* ViewOf(HWND window) const;
    bool HandleEnter(const MSG& message);
    void FollowHighContrast(bool colorsChanged);
    LRESULT ControlColors(HDC dc, HWND control);
    void DrawButton(const DRAWITEMSTRUCT& item);

    void ControlChanged(const Control& control) override;
    void CloseRequested() override;

    Form& m_form;
    HighContrastQuery m_highContrastOn;
    bool m_highContrast = false;
    int m_dpi = 96;
    OwnedBrush m_yellowBrush;
    std::vector<ControlView> m_views;
    bool m_closeRequested = false;
    bool m_waiting = false;
};

} // namespace platform::win32
