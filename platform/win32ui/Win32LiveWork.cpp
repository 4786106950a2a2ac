#include "platform/win32ui/Win32LiveWork.h"

#include "platform/win32/Handle.h"
#include "platform/win32ui/Win32Application.h"

#include <windows.h>

namespace platform {
namespace {

// A thread procedure is stdcall on 32-bit x86, which a lambda cannot be.
DWORD WINAPI RunWork(void* work) {
    (*static_cast<const std::function<void()>*>(work))();
    return 0;
}

} // namespace

// A thread of the system's, not std::thread: its handle is what the wait is signalled by.
void Win32LiveWork::Run(const std::function<void()>& work) {
    const win32::Handle thread(
        ::CreateThread(nullptr, 0, RunWork, const_cast<std::function<void()>*>(&work), 0, nullptr));
    if (!thread.Valid()) {
        // Without a thread of its own the work still gets done, only with the window still.
        work();
        return;
    }
    m_application.WaitUntil(thread.Get());
}

} // namespace platform
