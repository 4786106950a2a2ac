#pragma once

#include "platform/Application.h"

#include <windows.h>

namespace platform {

namespace win32 {
class Win32FormView;
}

// The application object: the title, the running program's own path and the message loop
// of the one main window.
class Win32Application : public Application {
public:
    Win32Application();

    void SetTitle(const std::string& title) override { m_title = title; }
    const std::string& Title() const override { return m_title; }
    std::string ExeName() const override;

    // Builds the window's controls, shows them and runs the message loop until the window
    // closes; 0.
    int Run(Form& mainForm) override;

    // A fixed wait: on the window's thread while the window runs, the window spends it (it
    // stays alive and takes no input); anywhere else, the thread sleeps.
    void Wait(unsigned milliseconds);
    // The same until the handle (the thread of work done meanwhile) is signalled; anywhere
    // else, the thread waits for it.
    void WaitUntil(HANDLE ended);

private:
    bool OnTheWindowsThread() const;

    std::string m_title;
    win32::Win32FormView* m_view = nullptr;
    DWORD m_viewThread = 0;
};

} // namespace platform
