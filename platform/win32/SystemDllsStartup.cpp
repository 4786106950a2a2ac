// The entry point of every Windows program of ours: the DLL search is restricted before the
// C run-time starts and any static constructor runs, then the run-time's own entry follows.
#include "platform/win32/SystemDlls.h"

extern "C" int WinMainCRTStartup();
extern "C" int mainCRTStartup();

extern "C" {

int SystemDllsWindowsStartup() {
    platform::win32::LoadSystemDllsOnly();
    return WinMainCRTStartup();
}

int SystemDllsConsoleStartup() {
    platform::win32::LoadSystemDllsOnly();
    return mainCRTStartup();
}

} // extern "C"
