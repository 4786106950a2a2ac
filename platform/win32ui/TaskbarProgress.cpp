#include "platform/win32ui/TaskbarProgress.h"

#include <shobjidl.h>

namespace platform::win32 {

// ole32 is delay-loaded: COM is loaded only when the first wait begins, so the start-up of
// the window does not pay for it.
TaskbarProgress::TaskbarProgress(HWND window) : m_window(window) {
    m_comStarted = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (FAILED(::CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_PPV_ARGS(&m_taskbar))))
        return;
    if (FAILED(m_taskbar->HrInit())) {
        m_taskbar->Release();
        m_taskbar = nullptr;
    }
}

TaskbarProgress::~TaskbarProgress() {
    if (m_taskbar != nullptr) {
        m_taskbar->SetProgressState(m_window, TBPF_NOPROGRESS);
        m_taskbar->Release();
    }
    if (m_comStarted)
        ::CoUninitialize();
}

void TaskbarProgress::Show(ULONGLONG done, ULONGLONG total) {
    if (m_taskbar != nullptr)
        m_taskbar->SetProgressValue(m_window, done, total);
}

} // namespace platform::win32
