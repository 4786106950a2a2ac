#include "platform/win32loader/SystemDlls.h"

#include "platform/win32/Handle.h"
#include "platform/win32/WideText.h"
#include "platform/win32ui/WindowText.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace platform::win32 {

// Found by argument-dependent lookup: the tests and their listing name the way, not its bytes.
const char* NameOf(DllSearch search) {
    return search == DllSearch::FullPath ? "FullPath" : "SystemFolderFlag";
}

void PrintTo(DllSearch search, std::ostream* out) {
    *out << NameOf(search);
}

} // namespace platform::win32

namespace {

namespace fs = std::filesystem;
using platform::win32::CurrentDllSearch;
using platform::win32::DllSearch;
using platform::win32::Handle;
using platform::win32::UseDllSearch;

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

// Each test on both ways: the flags Wine has, and the full paths of a Windows without them.
class LoadSystemDll : public testing::TestWithParam<DllSearch> {
protected:
    void SetUp() override { UseDllSearch(GetParam()); }
    void TearDown() override { UseDllSearch(m_kept); }

private:
    DllSearch m_kept = CurrentDllSearch();
};

// planted.dll, built beside this test, leaves planted.dll.loaded beside itself when loaded.
TEST_P(LoadSystemDll, NeverTakesADllBesideTheProgram) {
    const fs::path marker = OwnFolder() / "planted.dll.loaded";
    fs::remove(marker);
    EXPECT_EQ(platform::win32::LoadSystemDll(L"planted.dll"), nullptr);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_FALSE(fs::exists(marker));

    // The plain search finds it there: the planted DLL is one a program would load.
    HMODULE searched = ::LoadLibraryW(L"planted.dll");
    ASSERT_NE(searched, nullptr);
    EXPECT_TRUE(fs::exists(marker));
    ::FreeLibrary(searched);
    fs::remove(marker);
}

TEST_P(LoadSystemDll, TakesTheSystemFoldersDll) {
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    for (const wchar_t* name : {L"version.dll", L"uxtheme.dll", L"odbc32.dll", L"user32.dll"}) {
        SCOPED_TRACE(fs::path(name).string());
        HMODULE loaded = platform::win32::LoadSystemDll(name);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(Lower(ModulePath(loaded).parent_path().wstring()), Lower(system));
    }
}

struct BoxSearch {
    DWORD process;
    HWND box = nullptr;
};

// Named functions, since a callback of the system is stdcall on 32-bit x86, which a lambda
// cannot be.
BOOL CALLBACK FindBoxOfProcess(HWND window, LPARAM found) {
    auto& search = *reinterpret_cast<BoxSearch*>(found);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    if (owner == search.process && std::wstring(name) == L"#32770" && ::IsWindowVisible(window))
        search.box = window;
    return search.box == nullptr;
}

BOOL CALLBACK NoteStaticText(HWND child, LPARAM found) {
    wchar_t name[16] = {};
    ::GetClassNameW(child, name, 16);
    const std::wstring text = platform::win32::WindowText(child);
    if (::lstrcmpiW(name, L"Static") == 0 && !text.empty())
        reinterpret_cast<std::vector<std::string>*>(found)->push_back(
            platform::win32::Narrow(text));
    return TRUE;
}

// Under the launcher's manifest, the common controls are version 6 of the side-by-side
// store both ways, never the system folder's.
TEST_P(LoadSystemDll, TakesTheCommonControlsTheManifestNames) {
    ACTCTXW context{};
    context.cbSize = sizeof context;
    context.lpSource = LAUNCHER_MANIFEST;
    const HANDLE manifest = ::CreateActCtxW(&context);
    ASSERT_NE(manifest, INVALID_HANDLE_VALUE);
    ULONG_PTR cookie = 0;
    ASSERT_TRUE(::ActivateActCtx(manifest, &cookie));
    HMODULE loaded = platform::win32::LoadSystemDll(L"comctl32.dll");
    ::DeactivateActCtx(0, cookie);
    ::ReleaseActCtx(manifest);
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(Lower(ModulePath(loaded).wstring()).find(L"\\winsxs\\"), std::wstring::npos)
        << ModulePath(loaded).string();
}

// The box a process shows: its texts once shown, then OK pressed.
std::vector<std::string> AnswerBoxOf(DWORD process) {
    BoxSearch search{process};
    for (int i = 0; i < 1000 && search.box == nullptr; ++i) {
        ::EnumWindows(FindBoxOfProcess, reinterpret_cast<LPARAM>(&search));
        ::Sleep(10);
    }
    std::vector<std::string> texts;
    if (search.box == nullptr)
        return texts;
    ::EnumChildWindows(search.box, NoteStaticText, reinterpret_cast<LPARAM>(&texts));
    ::PostMessageW(search.box, WM_COMMAND, IDOK, 0);
    return texts;
}

// missing_dll_program, built beside this test, calls a function of a DLL that is nowhere.
TEST_P(LoadSystemDll, AMissingDllIsNamedInABoxAndEndsTheProgram) {
    std::wstring commandLine = (OwnFolder() / "missing_dll_program.exe").wstring() +
                               (GetParam() == DllSearch::FullPath ? L" full-path" : L"");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &started));
    const Handle thread(started.hThread);
    const Handle process(started.hProcess);
    const std::vector<std::string> texts = AnswerBoxOf(started.dwProcessId);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("nosuchsystemdll.dll"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("NoSuchFunction"), std::string::npos) << texts[0];
    EXPECT_EQ(::WaitForSingleObject(process.Get(), 20'000), WAIT_OBJECT_0);
    DWORD code = 0;
    ::GetExitCodeProcess(process.Get(), &code);
    EXPECT_EQ(code, 1u);
}

INSTANTIATE_TEST_SUITE_P(BothWays, LoadSystemDll,
                         testing::Values(DllSearch::SystemFolderFlag, DllSearch::FullPath),
                         [](const testing::TestParamInfo<DllSearch>& info) {
                             return std::string(NameOf(info.param));
                         });

} // namespace
