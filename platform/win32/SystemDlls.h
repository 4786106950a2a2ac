#pragma once

#include <windows.h>

namespace platform::win32 {

// Windows looks for a DLL that is not one of its known DLLs in the program's own folder
// first: a download folder, a USB stick or a share that others can write to. These keep
// every DLL of ours, and of the system's own DLLs, to the system folder.

// Restricts this process's DLL search to the system folder and preloads the DLLs that
// system DLLs load later by bare name (PreloadSystemDlls). The first thing each program does.
void LoadSystemDllsOnly();

// The same for a program that shows its window first: where the search is the system
// folder alone, the preloads are only a second line and wait for PreloadSystemDlls after
// the window's first paint; where it is not (Windows 7 without its update KB2533623), they
// are made at once.
void LoadSystemDllsOnlyWindowFirst();

// Loads from the system folder the DLLs that system DLLs load later by bare name, so that
// those loads find them loaded.
void PreloadSystemDlls();

// Loads a DLL by its bare name from the system folder only; null with the error set when
// it is not there.
HMODULE LoadSystemDll(const wchar_t* name);

} // namespace platform::win32
