/*
 * Shows a wait's progress on the window's taskbar button through ITaskbarList3. It reaches COM
 * only through ole32, which is loaded from the system folder when the object is built and freed
 * when it is destroyed. If any setup step fails, m_taskbar stays null and Show does nothing. The
 * destructor clears the progress and releases the list before undoing COM and unloading ole32,
 * because the list's code lives in those modules.
 */
#include "platform/win32/TaskbarProgress.h"

#include <shobjidl.h>

namespace platform::win32 {
namespace {

using CoInitializeExFunction = HRESULT WINAPI(void*, DWORD);
using CoCreateInstanceFunction = HRESULT WINAPI(REFCLSID, IUnknown*, DWORD, REFIID, void**);
using CoUninitializeFunction = void WINAPI();

// Casts GetProcAddress's result through void* to the exact function type; the result is null when
// the export is missing.
template <typename Function> Function* Lookup(HMODULE module, const char* name) {
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

} // namespace

// COM is loaded only when a wait begins: the start-up of the window does not pay for it.
TaskbarProgress::TaskbarProgress(HWND window) : m_window(window) {
    m_ole32 = ::LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (m_ole32 == nullptr)
        return;
    auto* initialize = Lookup<CoInitializeExFunction>(m_ole32, "CoInitializeEx");
    auto* create = Lookup<CoCreateInstanceFunction>(m_ole32, "CoCreateInstance");
    if (initialize == nullptr || create == nullptr)
        return;
    // S_FALSE also counts as started, since it too must be balanced by CoUninitialize. A mode
    // conflict leaves m_comStarted false and the thread's COM as it was.
    m_comStarted = SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED));
    void* taskbar = nullptr;
    if (SUCCEEDED(create(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                         &taskbar))) {
        m_taskbar = static_cast<ITaskbarList3*>(taskbar);
        // HrInit must succeed before any other method is called. Otherwise the list is released
        // and set to null, so Show does nothing.
        if (FAILED(m_taskbar->HrInit())) {
            m_taskbar->Release();
            m_taskbar = nullptr;
        }
    }
}

TaskbarProgress::~TaskbarProgress() {
    if (m_taskbar != nullptr) {
        m_taskbar->SetProgressState(m_window, TBPF_NOPROGRESS);
        m_taskbar->Release();
    }
    // CoUninitialize is looked up here, while ole32 is still loaded. FreeLibrary comes after it.
    if (m_comStarted)
        if (auto* uninitialize = Lookup<CoUninitializeFunction>(m_ole32, "CoUninitialize"))
            uninitialize();
    if (m_ole32 != nullptr)
        ::FreeLibrary(m_ole32);
}

void TaskbarProgress::Show(ULONGLONG done, ULONGLONG total) {
    if (m_taskbar != nullptr)
        m_taskbar->SetProgressValue(m_window, done, total);
}

} // namespace platform::win32
