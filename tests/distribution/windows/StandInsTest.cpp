// The Windows stand-ins under Wine, run as the launcher runs them, from a copy of the Windows
// distribution: MSSQL.exe installs and starts the engine as the instance "home" (a client finds
// it through the browser on UDP 1434 and restores zabo.bak), again is harmless, start.bat and
// stop-engine.bat start and stop it cleanly keeping its data, zabo.exe installs the client; a
// missing piece fails with a line in the log. They install into the prefix's own Program
// Files, the system's one even for a 32-bit program, whose %ProgramFiles% is "Program Files
// (x86)"; this test empties it of them before and after. ODBCSYSINI names FreeTDS's driver as
// "SQL Server" for Wine's odbc32.
#include "platform/win32/Handle.h"
#include "tests/support/windows/WalkChecks.h"
#include "tests/support/windows/Walker.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;
using namespace walk;

namespace {

fs::path Variable(const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    ::GetEnvironmentVariableW(name, value, MAX_PATH);
    return value;
}

class WindowsStandIns : public testing::Test {
protected:
    WindowsStandIns() {
        fs::copy(HostPath(DIST_WINDOWS), dist, fs::copy_options::recursive);
        Clean();
    }
    ~WindowsStandIns() override { Clean(); }

    // A program of a distribution run from its folder and waited for; a batch file through
    // cmd, by its full path as the launcher gives it (cmd takes "start.bat" alone for its
    // own START). Its exit code, its output kept in said.
    std::optional<DWORD> Run(const fs::path& folder, const std::wstring& file) {
        const std::wstring path = L"\"" + (folder / file).wstring() + L"\"";
        const std::wstring command =
            fs::path(file).extension() == L".bat" ? L"cmd.exe /c " + path : path;
        const auto code = RunToEnd(command, folder.wstring(), 60000, output.wstring());
        said = ReadBytes(output);
        return code;
    }
    std::optional<DWORD> Run(const std::wstring& file) { return Run(dist, file); }

    void Clean() {
        Run(L"stop-engine.bat");
        for (const fs::path& gone :
             {programFiles / L"Database Engine", programFiles / L"蔚檀", temp / L"zabo-setup.log",
              programFilesX86 / L"Database Engine", programFilesX86 / L"蔚檀"}) {
            std::error_code error;
            fs::remove_all(gone, error);
            // What stays would be taken for what the next case made.
            EXPECT_FALSE(error) << "cannot remove " << Narrow(gone.wstring()) << ": "
                                << error.message();
        }
    }

    // Through the browser, as the launcher's driver finds the instance.
    SqlResult Home(const std::wstring& statement) { return RunSql(L"127.0.0.1\\HOME", statement); }
    std::vector<std::string> Databases() { return Home(L"SELECT name FROM sys.databases").rows; }
    static bool Lists(const std::vector<std::string>& rows, const std::string& name) {
        return std::find(rows.begin(), rows.end(), name) != rows.end();
    }
    // What a failing start or stop says, and what the instance's logs say of it.
    std::string Told() const {
        return said + "\nsetup.log: " + ReadBytes(instance / "setup.log") +
               "\nengine.log: " + ReadBytes(instance / "engine.log");
    }
    std::string Pid() const {
        std::string pid = ReadBytes(instance / "engine.pid");
        while (!pid.empty() && (pid.back() == '\r' || pid.back() == '\n'))
            pid.pop_back();
        return pid;
    }
    static bool Alive(const std::string& pid) {
        const platform::win32::Handle process(
            ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul(pid))));
        return process.Valid() && ::WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
    }
    static testing::AssertionResult Logged(const fs::path& log, const std::string& line) {
        const std::string text = ReadBytes(log);
        if (text.find(line) != std::string::npos)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "no line '" << line << "' in " << Narrow(log.wstring()) << ": " << text;
    }

    TempFolder work;
    fs::path dist = work.Path() / "dist copy";
    fs::path output = work.Path() / "output";
    std::string said;
    fs::path programFiles = Variable(L"ProgramW6432");
    fs::path programFilesX86 = Variable(L"ProgramFiles(x86)");
    fs::path temp = Variable(L"TEMP");
    fs::path instance = programFiles / L"Database Engine" / L"home";
};

TEST_F(WindowsStandIns, InstallStartStopAndFailCleanly) {
    // Installed and started, found through the browser; the distribution's backup restores.
    ASSERT_EQ(Run(L"MSSQL.exe"), 0u);
    for (const char* file :
         {"bin/tdsengine.exe", "bin/enginectl.exe", "data", "engine.port", "engine.pid"})
        EXPECT_TRUE(fs::exists(instance / file)) << "MSSQL.exe made no " << file;
    EXPECT_TRUE(Logged(instance / "setup.log", "the engine started"));
    const SqlResult restored =
        Home(L"RESTORE DATABASE zabo FROM DISK = '" + (dist / "zabo.bak").wstring() + L"'");
    EXPECT_TRUE(restored.ran);
    EXPECT_TRUE(std::any_of(restored.messages.begin(), restored.messages.end(), [](auto& text) {
        return text.find("RESTORE DATABASE successfully processed") != std::string::npos;
    })) << testing::PrintToString(restored.messages);
    EXPECT_TRUE(Lists(Databases(), "zabo"));
    const std::string first = Pid();

    // Again, and start.bat while it runs: the running engine is left alone.
    EXPECT_EQ(Run(L"MSSQL.exe"), 0u);
    EXPECT_TRUE(Logged(instance / "setup.log", "the engine is running already"));
    EXPECT_EQ(Run(L"start.bat"), 0u) << Told();
    EXPECT_EQ(Pid(), first) << "the engine was restarted";

    // A clean stop: the engine says so, its files are gone, its port is closed.
    EXPECT_EQ(Run(L"stop-engine.bat"), 0u) << Told();
    EXPECT_FALSE(Alive(first)) << "stop-engine.bat returned before the engine ended";
    EXPECT_TRUE(Logged(instance / "engine.log", "tdsengine: stopped"));
    EXPECT_FALSE(fs::exists(instance / "engine.pid") || fs::exists(instance / "engine.port"));
    EXPECT_FALSE(Lists(Databases(), "master")) << "the engine still answers after the stop";
    EXPECT_EQ(Run(L"stop-engine.bat"), 0u) << Told();
    EXPECT_TRUE(Logged(instance / "setup.log", "the engine was not running"));

    // start.bat after the stop starts it again, with the restored database kept.
    EXPECT_EQ(Run(L"start.bat"), 0u) << Told();
    EXPECT_NE(Pid(), "");
    EXPECT_NE(Pid(), first) << "start.bat did not start the engine";
    EXPECT_TRUE(Lists(Databases(), "zabo")) << "zabo was lost over the stop and start";

    // The client, in its folder, whole.
    EXPECT_EQ(Run(L"zabo.exe"), 0u);
    EXPECT_EQ(ReadBytes(programFiles / L"蔚檀" / "zabo.bat"), ReadBytes(dist / "client/zabo.bat"));
    EXPECT_FALSE(ReadBytes(dist / "client/zabo.bat").empty());
    EXPECT_TRUE(Logged(temp / "zabo-setup.log", "the client is installed"));
    for (const wchar_t* folder : {L"Database Engine", L"蔚檀"})
        EXPECT_FALSE(fs::exists(programFilesX86 / folder))
            << "a stand-in installed into " << Narrow((programFilesX86 / folder).wstring());

    // A missing piece: a failing exit code and a line in the log saying what is missing. The
    // engine's own file removed from the installation fails its start.
    Run(L"stop-engine.bat");
    fs::remove(instance / "bin/tdsengine.exe");
    EXPECT_EQ(Run(L"start.bat"), 1u) << said;
    EXPECT_TRUE(Logged(instance / "setup.log", "tdsengine.exe"));
    Clean();
    EXPECT_EQ(Run(L"start.bat"), 1u) << said;
    EXPECT_NE(said.find("The engine is not installed"), std::string::npos) << said;
}

// A distribution without one of its pieces: the program fails, names the piece in its log and
// leaves nothing half-done.
struct MissingPiece {
    const char* name;
    const wchar_t* program;
    const char* removed;
    bool clientLog; // zabo-setup.log in the temporary folder, else the instance's setup.log
    const wchar_t* untouched; // under the system's Program Files
};

class WindowsStandInsWithout : public WindowsStandIns,
                               public testing::WithParamInterface<MissingPiece> {};

TEST_P(WindowsStandInsWithout, APieceFailCleanly) {
    const MissingPiece& piece = GetParam();
    const fs::path broken = work.Path() / "broken";
    fs::copy(HostPath(DIST_WINDOWS), broken, fs::copy_options::recursive);
    fs::remove(broken / piece.removed);
    const auto code = Run(broken, piece.program);
    ASSERT_TRUE(code.has_value());
    EXPECT_NE(*code, 0u);
    const fs::path log = piece.clientLog ? temp / "zabo-setup.log" : instance / "setup.log";
    EXPECT_TRUE(Logged(log, "ReadRegularFile(" +
                                Narrow((broken / piece.removed).make_preferred().wstring()) +
                                "): "));
    EXPECT_FALSE(fs::exists(programFiles / piece.untouched));
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, WindowsStandInsWithout,
    testing::Values(MissingPiece{"MssqlWithoutTheEngine", L"MSSQL.exe", "engine/tdsengine.exe",
                                 false, L"Database Engine\\home\\bin"},
                    MissingPiece{"MssqlWithoutItsControl", L"MSSQL.exe", "engine/enginectl.exe",
                                 false, L"Database Engine\\home\\bin"},
                    MissingPiece{"ZaboWithoutTheClient", L"zabo.exe", "client/zabo.bat", true,
                                 L"蔚檀"}),
    [](const testing::TestParamInfo<MissingPiece>& piece) { return piece.param.name; });

} // namespace
