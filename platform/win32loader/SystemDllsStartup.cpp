// The entry point of every Windows program of ours: the DLL search is restricted before the
// C run-time starts and any static constructor runs, then the run-time's own entry follows.
#include "platform/win32loader/SystemDlls.h"

extern "C" int WinMainCRTStartup();
extern "C" int mainCRTStartup();

// Windows enters a 32-bit x86 program with its stack aligned to 4 bytes only, and the code
// below may keep 16-byte aligned values on it.
#if defined(__i386__)
#define ENTRY_POINT __attribute__((force_align_arg_pointer))
#else
#define ENTRY_POINT
#endif

extern "C" {

ENTRY_POINT int SystemDllsWindowsStartup() {
    platform::win32::LoadSystemDllsOnly();
    return WinMainCRTStartup();
}

// For a program that shows its window first and preloads after its first paint.
ENTRY_POINT int SystemDllsWindowFirstStartup() {
    platform::win32::LoadSystemDllsOnlyWindowFirst();
    return WinMainCRTStartup();
}

ENTRY_POINT int SystemDllsConsoleStartup() {
    platform::win32::LoadSystemDllsOnly();
    return mainCRTStartup();
}

} // extern "C"
