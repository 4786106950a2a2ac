#include "platform/win32/SystemDlls.h"

namespace platform::win32 {
namespace {

// DLLs that system DLLs load by bare name after start-up (the common controls pull in
// version, the theme pulls in dwmapi, the shell and COM the rest), none of them a known
// DLL on every Windows. Loaded here from the system folder, later loads find them loaded;
// the same list well-kept installers preload.
constexpr const wchar_t* kPreloaded[] = {
    L"version.dll", L"uxtheme.dll", L"dwmapi.dll", L"cryptbase.dll", L"propsys.dll", L"profapi.dll",
    L"userenv.dll", L"apphelp.dll", L"oleacc.dll", L"ntmarta.dll",   L"sspicli.dll",
};

// True when every later load by bare name searches the system folder alone.
bool RestrictDllSearch() {
    // Looked up, not imported: Windows 7 has it only with its update KB2533623, and a
    // program importing it would not start at all there.
    using SetDirectories = BOOL(WINAPI*)(DWORD);
    const auto setDirectories = reinterpret_cast<SetDirectories>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDirectories != nullptr && setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return true;
    // Without it, at least the current directory leaves the search.
    ::SetDllDirectoryW(L"");
    return false;
}

} // namespace

void LoadSystemDllsOnly() {
    RestrictDllSearch();
    PreloadSystemDlls();
}

void LoadSystemDllsOnlyWindowFirst() {
    if (!RestrictDllSearch())
        PreloadSystemDlls();
}

void PreloadSystemDlls() {
    for (const wchar_t* name : kPreloaded)
        LoadSystemDll(name); // one this Windows lacks, none of its DLLs asks for
}

HMODULE LoadSystemDll(const wchar_t* name) {
    return ::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

} // namespace platform::win32
