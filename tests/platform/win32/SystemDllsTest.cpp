#include "platform/win32/SystemDlls.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::win32::LoadSystemDll;

fs::path OwnFolder() {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    return fs::path(self).parent_path();
}

fs::path ModulePath(HMODULE module) {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(module, path, MAX_PATH);
    return path;
}

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// planted.dll, built beside this test, leaves planted.dll.loaded beside itself when loaded.
TEST(LoadSystemDll, NeverTakesADllBesideTheProgram) {
    const fs::path marker = OwnFolder() / "planted.dll.loaded";
    fs::remove(marker);
    EXPECT_EQ(LoadSystemDll(L"planted.dll"), nullptr);
    EXPECT_FALSE(fs::exists(marker));

    // The plain search finds it there: the planted DLL is one a program would load.
    HMODULE searched = ::LoadLibraryW(L"planted.dll");
    ASSERT_NE(searched, nullptr);
    EXPECT_TRUE(fs::exists(marker));
    ::FreeLibrary(searched);
    fs::remove(marker);
}

TEST(LoadSystemDll, TakesTheSystemFoldersDll) {
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    for (const wchar_t* name : {L"version.dll", L"uxtheme.dll", L"odbc32.dll"}) {
        SCOPED_TRACE(fs::path(name).string());
        HMODULE loaded = LoadSystemDll(name);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(Lower(ModulePath(loaded).parent_path().wstring()), Lower(system));
    }
}

} // namespace
