/*
 * Runs the main form in a Win32 view and routes waits. A wait on the view's own thread, while the
 * view is running, goes through the view so the window stays alive. Any other wait simply sleeps.
 */
#include "platform/win32/Win32Application.h"

#include "platform/win32/ProgramPath.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32FormView.h"

#include <commctrl.h>

namespace platform {

Win32Application::Win32Application() {
    // Registers the standard controls' window classes before any form creates its windows.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
}

std::string Win32Application::ExeName() const {
    return win32::Narrow(win32::ProgramPath());
}

int Win32Application::Run(Form& mainForm) {
    win32::Win32FormView view(mainForm);
    // m_view points at a local object and is cleared as soon as Run returns.
    m_view = &view;
    m_viewThread = ::GetCurrentThreadId();
    view.Run();
    m_view = nullptr;
    return 0;
}

void Win32Application::Wait(unsigned milliseconds) {
    // Only the view's own thread may pump its messages. Any other thread simply blocks.
    if (m_view != nullptr && ::GetCurrentThreadId() == m_viewThread)
        m_view->Wait(milliseconds);
    else
        ::Sleep(milliseconds);
}

} // namespace platform
