/*
 * Starts a program hidden, by its full path, running batch files through the system's cmd.exe, and
 * lets it run without waiting or keeping its handles; a failed start throws with the call's error
 * text.
 */
#include "platform/win32/Win32Processes.h"

#include "platform/ErrorText.h"
#include "platform/rules/Exception.h"
#include "platform/rules/Messages.h"
#include "platform/win32/Handle.h"
#include "platform/win32/WideText.h"
#include "platform/win32loader/FullPath.h"

#include <windows.h>

#include <cwctype>

namespace platform {
namespace {

// Taken by value so it can be lower-cased in place, so .BAT and .Bat match too.
bool EndsWithBat(std::wstring name) {
    if (name.size() < 4)
        return false;
    for (wchar_t& c : name)
        c = static_cast<wchar_t>(std::towlower(c));
    return name.ends_with(L".bat");
}

std::wstring CommandInterpreter() {
    wchar_t system[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
    return std::wstring(system, length) + L"\\cmd.exe";
}

} // namespace

void Win32Processes::WinExec(const std::string& fileName) {
    const std::wstring program = win32::FullPath(win32::Widen(fileName));
    std::wstring application = program;
    std::wstring commandLine = L"\"" + program + L"\"";
    if (EndsWithBat(program)) {
        // For C:\a b\run.bat the command line becomes cmd.exe /c ""C:\a b\run.bat"".
        application = CommandInterpreter();
        // The outer quotes are cmd's own: it strips them and keeps the quoted path whole.
        commandLine = L"cmd.exe /c \"" + commandLine + L"\"";
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION started{};
    // CreateProcessW needs a writable command line; a null environment and directory give the
    // child this process's own.
    if (!::CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                          nullptr, nullptr, &startup, &started))
        throw Exception(messages::CannotStart(
            fileName, FailedCall("CreateProcessW", win32::Narrow(application), LastError())));
    // Started and left to run: neither handle is kept.
    const win32::Handle thread(started.hThread);
    const win32::Handle process(started.hProcess);
}

} // namespace platform
