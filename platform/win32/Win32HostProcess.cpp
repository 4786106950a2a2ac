#include "platform/HostProcess.h"

#include "platform/ErrorText.h"
#include "platform/Utf8Path.h"
#include "platform/win32/Handle.h"
#include "platform/win32/LocalMemory.h"
#include "platform/win32/StopEvent.h"
#include "platform/win32/WideText.h"

#include <windows.h>

#include <shellapi.h>
#include <stdexcept>
#include <utility>

namespace platform {
namespace {

// Held open while the process runs: it tells others that an engine serves the data folder.
win32::Handle stopEvent(nullptr);

BOOL WINAPI OnConsoleEvent(DWORD) {
    ::SetEvent(stopEvent.Get());
    // Closing the console or ending the session ends the process once this returns, so it
    // waits here for the cleanup, which the system allows a few seconds.
    ::Sleep(INFINITE);
    return TRUE;
}

} // namespace

const char* HostSystemName() {
    return "Windows";
}

unsigned long CurrentProcessId() {
    return ::GetCurrentProcessId();
}

std::vector<std::string> CommandLineArguments(int, char**) {
    int count = 0;
    const win32::LocalMemory<wchar_t*> arguments(::CommandLineToArgvW(::GetCommandLineW(), &count));
    std::vector<std::string> utf8;
    for (int i = 1; arguments != nullptr && i < count; ++i)
        utf8.push_back(win32::Narrow(arguments.get()[i]));
    return utf8;
}

void HoldStopRequests(const std::filesystem::path& dataFolder) {
    // Manual reset: once requested, a stop stays requested.
    const std::wstring name = win32::StopEventName(dataFolder.wstring());
    win32::Handle event(::CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
    if (!event.Valid())
        throw std::runtime_error(FailedCall("CreateEventW", win32::Narrow(name), LastError()));
    if (::GetLastError() == ERROR_ALREADY_EXISTS)
        throw std::runtime_error("another engine serves " + Utf8String(dataFolder));
    stopEvent = std::move(event);
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void WaitForStopRequest() {
    ::WaitForSingleObject(stopEvent.Get(), INFINITE);
}

} // namespace platform
