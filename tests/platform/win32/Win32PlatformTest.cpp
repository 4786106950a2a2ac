/*
 * Runs the Win32 implementations of the platform services against the real system: computer name,
 * local address, clock, directory changes, file copies, process starts and document opening. Tests
 * that change the current folder hold a CurrentDirectoryKept across the change, and use paths with
 * blanks and Chinese characters to show the wide-character calls receive them whole. Process tests
 * copy marker_program.exe under the name being launched and wait for the file it writes; the shell
 * tests register a temporary document type whose open command copies the document, again waited
 * for by name.
 */
#include "platform/Utf8Path.h"
#include "platform/rules/Exception.h"
#include "platform/rules/Messages.h"
#include "platform/rules/SystemComputerName.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32LocalAddress.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32ui/Win32Application.h"
#include "platform/win32ui/Win32Clock.h"
#include "tests/support/CurrentDirectoryKept.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitForFile.h"

#include <gtest/gtest.h>

#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace platform::win32;
using platform::Utf8String;
using platform::Win32Application;
using platform::Win32Clock;
using platform::Win32FileSystem;
using platform::Win32LocalAddress;
using platform::Win32Processes;
using platform::Win32Shell;
using testing_support::CurrentDirectoryKept;
using testing_support::TempDir;
using testing_support::WaitForFile;

// The marker program, built beside this test.
fs::path MarkerProgram() {
    // The marker program is looked for beside this test's own executable, whose path is read into
    // a MAX_PATH buffer.
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    return fs::path(self).parent_path() / "marker_program.exe";
}

TEST(SystemComputerName, IsTheNameWindowsKeeps) {
    wchar_t expected[64] = {};
    // The returned length excludes the terminator, so the wide string is built from exactly that
    // many characters.
    const DWORD length = ::GetEnvironmentVariableW(L"COMPUTERNAME", expected, 64);
    ASSERT_GT(length, 0u) << "Windows sets COMPUTERNAME for every process";
    EXPECT_EQ(platform::SystemComputerName().GetComputerNameA(),
              Narrow(std::wstring(expected, length)));
}

TEST(Win32LocalAddress, IsAnIpv4AddressOfThisComputer) {
    std::string address;
    // LocalIP raises platform::Exception when the name does not resolve; the test then skips, as
    // it checks only that a found address is well formed.
    try {
        address = Win32LocalAddress().LocalIP();
    } catch (const platform::Exception& error) {
        GTEST_SKIP() << "this computer's name does not resolve here: " << error.what();
    }
    in_addr parsed{};
    EXPECT_EQ(::inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
}

TEST(Win32Clock, WaitsAtLeastTheTimeGiven) {
    const auto start = std::chrono::steady_clock::now();
    Win32Application application;
    Win32Clock(application).Sleep(50);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
}

TEST(Win32FileSystem, ChangesDirectoryOrRaisesTheRunTimeError) {
    TempDir dir;
    dir.Write("file", "x");
    fs::create_directories(dir.Path() / L"中文 目录");
    const CurrentDirectoryKept kept;
    Win32FileSystem files;

    files.ChDir(Utf8String(dir.Path() / L"中文 目录"));
    EXPECT_EQ(fs::current_path(), dir.Path() / L"中文 目录");

    // The codes are Windows errors: 2 for a file not found, 3 for a path not found, 267 for a name
    // that is not a folder; only 267 has no named text and reads as the generic I/O form.
    const struct {
        const char* what;
        std::string directory;
        int code;
        const char* text;
    } failures[] = {
        {"missing folder", Utf8String(dir / "missing"), 2, "File not found"},
        {"missing parent", Utf8String(dir / "missing" / "deeper"), 3, "Invalid filename"},
        {"a file", Utf8String(dir / "file"), 267, "I/O error 267"},
        {"through a file", Utf8String(dir / "file" / "deeper"), 3, "Invalid filename"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        try {
            files.ChDir(failure.directory);
            ADD_FAILURE() << "no exception";
        } catch (const platform::EInOutError& error) {
            EXPECT_EQ(error.ErrorCode(), failure.code);
            EXPECT_STREQ(error.what(), failure.text);
        }
        // A failed ChDir leaves the current folder where the successful one put it.
        EXPECT_EQ(fs::current_path(), dir.Path() / L"中文 目录");
    }
}

TEST(Win32FileSystem, CopiesUnlessTheDestinationExists) {
    TempDir dir;
    dir.Write("hjpz.ini", "new");
    const CurrentDirectoryKept kept;
    fs::current_path(dir.Path());
    const fs::path client = fs::path(L"蔚檀") / "hjpz.ini";
    const fs::path destination = dir.Path() / client;
    fs::create_directories(destination.parent_path());
    Win32FileSystem files;

    // The source is relative, resolved against the temp folder made current above; the destination
    // is absolute.
    EXPECT_EQ(files.CopyFileFailIfExists("hjpz.ini", Utf8String(destination)).outcome,
              platform::CopyOutcome::Copied);
    EXPECT_EQ(TempDir::Read(destination), "new");

    // Puts other bytes at the destination, so the refused second copy is shown to leave it
    // untouched.
    dir.Write(client, "old");
    EXPECT_EQ(files.CopyFileFailIfExists("hjpz.ini", Utf8String(destination)).outcome,
              platform::CopyOutcome::DestinationExists);
    EXPECT_EQ(TempDir::Read(destination), "old");

    const auto missingSource =
        files.CopyFileFailIfExists("absent.ini", Utf8String(dir / "copy.ini"));
    EXPECT_EQ(missingSource.outcome, platform::CopyOutcome::Failed);
    // rfind at 0 checks a prefix: the reason names the call with both paths, then whatever system
    // text follows the colon.
    EXPECT_EQ(missingSource.reason.rfind(
                  "CopyFileW(absent.ini, " + Utf8String(dir / "copy.ini") + "): ", 0),
              0u)
        << missingSource.reason;
    EXPECT_EQ(
        files.CopyFileFailIfExists("hjpz.ini", Utf8String(dir / "missing" / "hjpz.ini")).outcome,
        platform::CopyOutcome::Failed);
}

// The launcher copies its configuration to a fixed "c:\Program Files\..." path. A 32-bit
// program on 64-bit Windows has "Program Files (x86)" as its %ProgramFiles%, but a path
// naming "Program Files" is never redirected there: a client installed under "(x86)" leaves
// the copy failing, never succeeding somewhere the client does not look.
TEST(Win32FileSystem, CopiesIntoProgramFilesAsNamedNeverItsX86Twin) {
    TempDir dir;
    dir.Write("hjpz.ini", "new");
    const CurrentDirectoryKept kept;
    fs::current_path(dir.Path());
    // The process id keeps the folder name distinct per process, as real folders are made under
    // both Program Files roots.
    const std::wstring folder = L"蔚檀 test " + std::to_wstring(::GetCurrentProcessId());
    const fs::path native = fs::path(L"c:\\Program Files") / folder;
    const fs::path x86 = fs::path(L"c:\\Program Files (x86)") / folder;
    // Each case creates one of the two folders and removes both afterwards: with the x86 folder
    // alone the copy must fail, with the native one it lands there, and in neither case does a
    // file appear under x86.
    const struct {
        fs::path installed;
        platform::CopyOutcome outcome;
    } cases[] = {
        {x86, platform::CopyOutcome::Failed},
        {native, platform::CopyOutcome::Copied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8String(c.installed));
        fs::create_directories(c.installed);
        const auto copied =
            Win32FileSystem().CopyFileFailIfExists("hjpz.ini", Utf8String(native / "hjpz.ini"));
        EXPECT_EQ(copied.outcome, c.outcome) << copied.reason;
        EXPECT_FALSE(fs::exists(x86 / "hjpz.ini"));
        EXPECT_EQ(fs::exists(native / "hjpz.ini"), c.outcome == platform::CopyOutcome::Copied);
        fs::remove_all(native);
        fs::remove_all(x86);
    }
}

// Members are destroyed in reverse order, so m_kept gives back the current folder before m_dir
// removes the folder the tests made current.
class Win32ProcessesTest : public ::testing::Test {
protected:
    // The distribution's folder, with a blank and Chinese characters in its name.
    static inline const fs::path distribution = L"安装 目录";
    fs::path Distribution() const { return m_dir.Path() / distribution; }

    TempDir m_dir;
    CurrentDirectoryKept m_kept;
    Win32Processes m_processes;
};

TEST_F(Win32ProcessesTest, StartsAProgramOfTheCurrentDirectory) {
    fs::create_directories(Distribution());
    // The marker program is copied under the very name WinExec is given, so its marker file shows
    // that this name was started.
    fs::copy_file(MarkerProgram(), Distribution() / "MSSQL.exe");
    fs::current_path(Distribution());
    m_processes.WinExec("MSSQL.exe");
    ASSERT_TRUE(WaitForFile(Distribution() / "MSSQL.exe.ran"));
    const std::string started = TempDir::Read(Distribution() / "MSSQL.exe.ran");
    // The marker file holds a path as raw wide characters, expected to be the distribution folder
    // the program was started in.
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(started.data()),
                           started.size() / sizeof(wchar_t)),
              Distribution().wstring());
}

// cmd takes a bare "start.bat" for its own start command; the script must run all the same.
// The interpreter is the system's: a cmd.exe in the current folder is never searched for.
TEST_F(Win32ProcessesTest, RunsABatchFileThroughTheCommandInterpreter) {
    fs::create_directories(Distribution());
    // %~dp0 is the script's own folder, so started.txt lands beside the script whatever folder the
    // interpreter runs in.
    m_dir.Write(distribution / "start.bat", "@echo ran> \"%~dp0started.txt\"\r\n");
    // A marker named cmd.exe in the current folder would write cmd.exe.ran if it were picked as
    // the interpreter.
    fs::copy_file(MarkerProgram(), Distribution() / "cmd.exe");
    fs::current_path(Distribution());
    m_processes.WinExec("start.bat");
    ASSERT_TRUE(WaitForFile(Distribution() / "started.txt"));
    EXPECT_FALSE(fs::exists(Distribution() / "cmd.exe.ran"));
}

TEST_F(Win32ProcessesTest, RaisesNamingTheProgramThatCannotStart) {
    fs::create_directories(Distribution());
    fs::current_path(Distribution());
    try {
        m_processes.WinExec("zabo.exe");
        ADD_FAILURE() << "no exception";
    } catch (const platform::Exception& error) {
        // The message must begin with the CannotStart text naming the program and the
        // CreateProcessW call on its full path in the current folder; the system's reason follows.
        EXPECT_EQ(
            std::string(error.what())
                .rfind(platform::messages::CannotStart(
                           "zabo.exe", "CreateProcessW(" + Utf8String(Distribution() / "zabo.exe")),
                       0),
            0u)
            << error.what();
    }
}

// A document type whose "open" command copies the document to "<its full path>.opened",
// renamed in once whole, as the test waits for the name alone.
class CopyingDocumentType {
public:
    static constexpr const wchar_t* kExtension = L".launcher-test-document";

    // Registers the extension and its open command under HKEY_CLASSES_ROOT, with cmd.exe named by
    // its full path in the system folder.
    CopyingDocumentType() {
        wchar_t system[MAX_PATH] = {};
        ::GetSystemDirectoryW(system, MAX_PATH);
        const std::wstring command =
            L"\"" + std::wstring(system) +
            L"\\cmd.exe\" /c copy \"%1\" \"%1.part\" && move /y \"%1.part\" \"%1.opened\"";
        Set(kExtension, L"", L"LauncherTest.Document");
        Set(L"LauncherTest.Document\\shell\\open\\command", L"", command);
    }
    ~CopyingDocumentType() {
        ::RegDeleteTreeW(Classes(), kExtension);
        ::RegDeleteTreeW(Classes(), L"LauncherTest.Document");
    }
    CopyingDocumentType(const CopyingDocumentType&) = delete;
    CopyingDocumentType& operator=(const CopyingDocumentType&) = delete;

private:
    static HKEY Classes() { return HKEY_CLASSES_ROOT; }
    static void Set(const wchar_t* key, const wchar_t* name, const std::wstring& value) {
        // REG_SZ data length counts the terminating null, hence size + 1 wide characters.
        ASSERT_EQ(::RegSetKeyValueW(Classes(), key, name, REG_SZ, value.c_str(),
                                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
};

// The name is resolved against the current folder at the click, whichever shell opens it.
TEST(Win32Shell, OpensTheDocumentOfTheCurrentFolder) {
    // Declared first, so its registry keys are removed last, after the kept current folder and the
    // temp folder are gone.
    const CopyingDocumentType type;
    TempDir dir;
    const std::wstring name = std::wstring(L"帮助 文档") + CopyingDocumentType::kExtension;
    dir.Write(name, "help");
    const CurrentDirectoryKept kept;
    fs::current_path(dir.Path());
    Win32Shell().OpenDocument(Narrow(name));
    ASSERT_TRUE(WaitForFile(dir.Path() / (name + L".opened")));
    EXPECT_EQ(TempDir::Read(dir.Path() / (name + L".opened")), "help");
}

// The desktop's shell is asked for the document by its full path, then, as it does not
// answer (as under Wine), this process's shell; neither reports the missing document.
TEST(Win32Shell, AMissingDocumentIsNotReported) {
    TempDir dir;
    const CurrentDirectoryKept kept;
    fs::current_path(dir.Path());
    EXPECT_NO_THROW(Win32Shell().OpenDocument("设置固定IP地址.mht"));

    struct Request {
        std::wstring fullPath, verb;
        int show;
    };
    std::vector<Request> asked;
    // This opener records each request and answers false; OpenDocument still raises nothing, and
    // exactly one request is made, with the full path, the verb open and SW_SHOWNORMAL.
    Win32Shell shell([&](const std::wstring& fullPath, const wchar_t* verb, int show) {
        asked.push_back({fullPath, verb, show});
        return false;
    });
    EXPECT_NO_THROW(shell.OpenDocument("设置固定IP地址.mht"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(fs::path(asked[0].fullPath), dir.Path() / L"设置固定IP地址.mht");
    EXPECT_EQ(asked[0].verb, L"open");
    EXPECT_EQ(asked[0].show, SW_SHOWNORMAL);
}

} // namespace
