#pragma once

#include <windows.h>

namespace platform::win32 {

// Windows looks for a DLL that is not one of its known DLLs in the program's own folder
// first: a download folder, a USB stick or a share that others can write to. These keep
// every DLL of ours, and of the system's own DLLs, to the system folder.

// Restricts this process's DLL search to the system folder and loads from there the DLLs
// that system DLLs load later by bare name. The first thing each program does.
void LoadSystemDllsOnly();

// Loads a DLL by its bare name from the system folder only; null with the error set when
// it is not there.
HMODULE LoadSystemDll(const wchar_t* name);

} // namespace platform::win32
