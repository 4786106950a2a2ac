// Delay-loaded DLLs come from the system folder only, whatever this Windows' default search,
// and one that is missing is reported by name. Compiled into every program that links the
// delay-import libraries, whose helper calls these hooks.
#include "platform/ErrorText.h"
#include "platform/rules/Messages.h"
#include "platform/win32/WideText.h"
#include "platform/win32loader/SystemDlls.h"

#include <delayimp.h>

#include <string>

namespace {

// A DLL or function of the system that is not there: the program cannot go on, so it says
// which, rather than die of an exception nobody catches.
[[noreturn]] void ReportMissing(const DelayLoadInfo& info, DWORD error) {
    const std::string function = info.dlp.fImportByName ? std::string(info.dlp.szProcName)
                                                        : "#" + std::to_string(info.dlp.dwOrdinal);
    const std::wstring text = platform::win32::Widen(platform::messages::CannotLoadSystemFunction(
        info.szDll, function, platform::ErrorText(static_cast<int>(error))));
    // The box is looked up, never delay-loaded itself, so that it shows whatever failed; only
    // where user32 itself cannot be loaded does the program end without a word.
    using MessageBoxFunction = int WINAPI(HWND, LPCWSTR, LPCWSTR, UINT);
    if (const HMODULE user32 = platform::win32::LoadSystemDll(L"user32.dll"); user32 != nullptr)
        if (const auto messageBox = reinterpret_cast<MessageBoxFunction*>(
                reinterpret_cast<void*>(::GetProcAddress(user32, "MessageBoxW"))))
            messageBox(nullptr, text.c_str(), nullptr, MB_ICONERROR | MB_OK);
    ::ExitProcess(1);
}

FARPROC WINAPI LoadDelayed(unsigned notification, PDelayLoadInfo info) {
    if (notification != dliNotePreLoadLibrary)
        return nullptr;
    const std::string name = info->szDll;
    HMODULE library =
        platform::win32::LoadSystemDll(std::wstring(name.begin(), name.end()).c_str());
    // Never left to the delay-load helper's own search, which may look beside the program.
    if (library == nullptr)
        ReportMissing(*info, ::GetLastError());
    return reinterpret_cast<FARPROC>(library);
}

FARPROC WINAPI DelayedFailed(unsigned, PDelayLoadInfo info) {
    ReportMissing(*info, info->dwLastError);
}

} // namespace

extern "C" {

PfnDliHook __pfnDliNotifyHook2 = LoadDelayed;
PfnDliHook __pfnDliFailureHook2 = DelayedFailed;

} // extern "C"
