// A program that calls a function of a DLL no Windows has, delay-loaded as every program of
// ours loads each DLL but kernel32 and msvcrt, through the same hooks. With "full-path" on its
// command line it first takes the way of a Windows without the LOAD_LIBRARY_SEARCH flags.
#include "platform/win32loader/SystemDlls.h"

#include <windows.h>

#include <cwchar>

extern "C" int NoSuchFunction();

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    if (std::wcsstr(commandLine, L"full-path") != nullptr)
        platform::win32::UseDllSearch(platform::win32::DllSearch::FullPath);
    return NoSuchFunction();
}
