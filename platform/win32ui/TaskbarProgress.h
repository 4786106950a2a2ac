#pragma once

#include <windows.h>

struct ITaskbarList3;

namespace platform::win32 {

// The progress of a wait on the window's taskbar button, cleared when this ends. Where the
// taskbar has no such interface (before Windows 7, or under Wine), nothing shows and nothing
// fails.
class TaskbarProgress {
public:
    explicit TaskbarProgress(HWND window);
    ~TaskbarProgress();
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;

    void Show(ULONGLONG done, ULONGLONG total);

private:
    HWND m_window;
    bool m_comStarted = false;
    ITaskbarList3* m_taskbar = nullptr;
};

} // namespace platform::win32
