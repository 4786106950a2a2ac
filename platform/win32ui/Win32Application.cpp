/*
 * Ties the application to its one form view. Run records the view and the thread for the message
 * loop's length, and each wait goes through the view only when called on that thread while the
 * loop runs.
 */
#include "platform/win32ui/Win32Application.h"

#include "platform/win32/WideText.h"
#include "platform/win32loader/ProgramPath.h"
#include "platform/win32ui/Win32FormView.h"

#include <commctrl.h>

namespace platform {

Win32Application::Win32Application() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
}

std::string Win32Application::ExeName() const {
    return win32::Narrow(win32::ProgramPath());
}

int Win32Application::Run(Form& mainForm) {
    win32::Win32FormView view(mainForm);
    m_view = &view;
    m_viewThread = ::GetCurrentThreadId();
    view.Run();
    m_view = nullptr;
    return 0;
}

bool Win32Application::OnTheWindowsThread() const {
    // Run clears m_view on return, so once the window has closed every wait becomes a plain sleep
    // or handle wait.
    return m_view != nullptr && ::GetCurrentThreadId() == m_viewThread;
}

void Win32Application::Wait(unsigned milliseconds) {
    if (OnTheWindowsThread())
        m_view->Wait(milliseconds);
    else
        ::Sleep(milliseconds);
}

void Win32Application::WaitUntil(HANDLE ended) {
    if (OnTheWindowsThread())
        m_view->WaitUntil(ended);
    else
        ::WaitForSingleObject(ended, INFINITE);
}

} // namespace platform
