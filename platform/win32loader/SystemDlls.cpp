#include "platform/win32loader/SystemDlls.h"

#include "platform/win32loader/KernelFunction.h"

#include <atomic>
#include <cstddef>
#include <string>

namespace platform::win32 {
namespace {

// DLLs that system DLLs load by bare name after start-up, none of them a known DLL on every
// Windows. Loaded here from the system folder, later loads find them loaded; together, the
// list well-kept installers preload.
// Those a window's creation and first paint load: the common controls pull in version and
// the theme, the theme pulls in dwmapi.
constexpr const wchar_t* kLoadedByAWindow[] = {L"version.dll", L"uxtheme.dll", L"dwmapi.dll"};
// Those only a request of the operator's loads: the shell, COM, accessibility and the
// security providers.
constexpr const wchar_t* kLoadedOnRequest[] = {
    L"cryptbase.dll", L"propsys.dll", L"profapi.dll", L"userenv.dll",
    L"apphelp.dll",   L"oleacc.dll",  L"ntmarta.dll", L"sspicli.dll",
};

template <std::size_t count> void Preload(const wchar_t* const (&names)[count]) {
    for (const wchar_t* name : names)
        LoadSystemDll(name); // one this Windows lacks, none of its DLLs asks for
}

// Zero until chosen: this runs before any constructor, so it holds no object to construct.
constinit std::atomic<int> chosenSearch{0};

DllSearch SupportedDllSearch() {
    return KernelFunction<void>("AddDllDirectory") != nullptr ? DllSearch::SystemFolderFlag
                                                              : DllSearch::FullPath;
}

// True when every later load by bare name searches the system folder alone.
bool RestrictDllSearch() {
    // Looked up, not imported: Windows 7 has it only with its update KB2533623, and a
    // program importing it would not start at all there.
    auto* const setDirectories = KernelFunction<BOOL WINAPI(DWORD)>("SetDefaultDllDirectories");
    if (CurrentDllSearch() == DllSearch::SystemFolderFlag && setDirectories != nullptr &&
        setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return true;
    // Without it, at least the current directory leaves the search.
    ::SetDllDirectoryW(L"");
    return false;
}

HMODULE LoadByFullPath(const wchar_t* name) {
    // A DLL that this program's manifest redirects (the common controls, version 6) comes
    // from the side-by-side store, found by its bare name before any folder is searched; by
    // a full path the loader would not redirect it and would take the system folder's
    // version 5 instead.
    ACTCTX_SECTION_KEYED_DATA redirected{};
    redirected.cbSize = sizeof redirected;
    if (::FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, name,
                                   &redirected))
        return ::LoadLibraryW(name);
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        if (length != 0)
            ::SetLastError(ERROR_BUFFER_OVERFLOW);
        return nullptr;
    }
    const std::wstring path = std::wstring(folder, length) + L"\\" + name;
    return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

} // namespace

void LoadSystemDllsOnly() {
    RestrictDllSearch();
    PreloadSystemDlls();
}

void LoadSystemDllsOnlyWindowFirst() {
    if (!RestrictDllSearch())
        Preload(kLoadedByAWindow);
}

void PreloadSystemDlls() {
    Preload(kLoadedByAWindow);
    Preload(kLoadedOnRequest);
}

HMODULE LoadSystemDll(const wchar_t* name) {
    if (CurrentDllSearch() == DllSearch::FullPath)
        return LoadByFullPath(name);
    return ::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

DllSearch CurrentDllSearch() {
    int chosen = chosenSearch.load();
    if (chosen == 0) {
        // Threads that get here together find the same answer.
        chosen = static_cast<int>(SupportedDllSearch()) + 1;
        chosenSearch.store(chosen);
    }
    return static_cast<DllSearch>(chosen - 1);
}

void UseDllSearch(DllSearch search) {
    chosenSearch.store(static_cast<int>(search) + 1);
}

} // namespace platform::win32
