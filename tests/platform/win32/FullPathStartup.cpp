// The launcher's entry point as it runs on a Windows without the LOAD_LIBRARY_SEARCH flags
// (Vista, 7 without KB2533623): every system DLL by its full path, the preloads a window
// needs at once.
#include "platform/win32loader/SystemDlls.h"

extern "C" int WinMainCRTStartup();

#if defined(__i386__)
#define ENTRY_POINT __attribute__((force_align_arg_pointer))
#else
#define ENTRY_POINT
#endif

extern "C" ENTRY_POINT int FullPathWindowFirstStartup() {
    platform::win32::UseDllSearch(platform::win32::DllSearch::FullPath);
    platform::win32::LoadSystemDllsOnlyWindowFirst();
    return WinMainCRTStartup();
}
