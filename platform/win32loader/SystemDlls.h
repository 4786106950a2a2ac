#pragma once

#include <windows.h>

namespace platform::win32 {

// Windows looks for a DLL that is not one of its known DLLs in the program's own folder
// first: a download folder, a USB stick or a share that others can write to. These keep
// every DLL of ours, and of the system's own DLLs, to the system folder.

// Restricts this process's DLL search to the system folder and preloads the DLLs that
// system DLLs load later by bare name (PreloadSystemDlls). The first thing each program does.
void LoadSystemDllsOnly();

// The same for a program that shows its window first, and calls PreloadSystemDlls after the
// window's first paint, before it takes its first message. Where the search is the system
// folder alone, the preloads are only a second line and all wait for that call; where it is
// not (Vista, 7 without its update KB2533623), those that a window's creation and paint load
// are made at once, and those that only a request of the operator's loads wait.
void LoadSystemDllsOnlyWindowFirst();

// Loads from the system folder the DLLs that system DLLs load later by bare name, so that
// those loads find them loaded.
void PreloadSystemDlls();

// Loads a DLL by its bare name from the system folder only; null with the error set when
// it is not there.
HMODULE LoadSystemDll(const wchar_t* name);

// How DLLs are kept to the system folder on this Windows.
enum class DllSearch {
    // LOAD_LIBRARY_SEARCH_SYSTEM32 and SetDefaultDllDirectories: Windows 8 on, and Vista and
    // 7 with update KB2533623, which kernel32's export of AddDllDirectory tells.
    SystemFolderFlag,
    // Elsewhere: each DLL by its full path in the system folder, with
    // LOAD_WITH_ALTERED_SEARCH_PATH so that its own imports are looked for beside it; one the
    // program's manifest redirects (the common controls 6) by its bare name.
    FullPath,
};

// The way this process uses: the one this Windows supports unless UseDllSearch chose.
DllSearch CurrentDllSearch();
// Makes every later restriction, preload and LoadSystemDll of this process take this way;
// tests take the old Windows' way here, where Windows has the flags.
void UseDllSearch(DllSearch search);

} // namespace platform::win32
