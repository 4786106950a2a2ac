// The whole setup on this host's real components: the distribution's own programs, the
// stand-in engine they install, FreeTDS over loopback and the real files. Only the
// waits are virtual, and the boxes are recorded instead of shown.
#include "mainwindow/TForm1.h"
#include "platform/freetds/FreeTdsDatabaseCommand.h"
#include "platform/log/LoggedForm.h"
#include "platform/log/LoggedPlatform.h"
#include "platform/posix/CodePage936.h"
#include "platform/posix/PosixAdapters.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixFirewall.h"
#include "platform/posix/PosixLocalAddress.h"
#include "platform/posix/PosixLogHost.h"
#include "platform/posix/PosixProcesses.h"
#include "platform/posix/PosixProfileStore.h"
#include "platform/qt/QtLiveWork.h"
#include "platform/rules/RunTime.h"
#include "platform/rules/SystemComputerName.h"
#include "platform/rules/network/SocketServerProbe.h"
#include "tests/support/CurrentDirectoryKept.h"
#include "tests/support/EnvironmentVariable.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/Privileges.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tsql.h"
#include "tests/support/WaitForFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <regex>
#include <sstream>
#include <thread>

using testing_support::FakePlatform;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Whether a script started from the folder (MSSQL.exe, start.bat, or the engine.sh they
// hand over to) still runs there.
bool ScriptRunsIn(const fs::path& folder) {
    const fs::path wanted = fs::canonical(folder);
    std::error_code error;
    for (const auto& process : fs::directory_iterator("/proc", error)) {
        std::error_code gone;
        if (fs::read_symlink(process.path() / "cwd", gone) != wanted)
            continue;
        std::ifstream in(process.path() / "cmdline", std::ios::binary);
        std::string program;
        std::getline(in, program, '\0');
        if (program == "/bin/sh")
            return true;
    }
    return false;
}

// Records each wait and lets the started program finish instead of sleeping: the
// engine's setup is done once its port file is there and the script has ended. A start
// script still running could otherwise start the engine again after a test stopped it.
class ProgramWaitingClock : public platform::Clock {
public:
    ProgramWaitingClock(fs::path portFile, fs::path dist)
        : m_portFile(std::move(portFile)), m_dist(std::move(dist)) {}
    void Sleep(unsigned milliseconds) override {
        waits.push_back(milliseconds);
        testing_support::WaitForFile(m_portFile);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (ScriptRunsIn(m_dist) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::vector<unsigned> waits;

private:
    fs::path m_portFile;
    fs::path m_dist;
};

// Passes every command to the real one and keeps the two strings it was given; the server's
// messages are the real one's.
class RecordingDatabase : public platform::DatabaseCommand {
public:
    void Execute(const std::string& connection, const std::string& text) override {
        sent.push_back(connection + " | " + text);
        m_real.Execute(connection, text);
    }
    std::vector<std::string> ServerMessages() const override { return m_real.ServerMessages(); }
    std::vector<std::string> sent;

private:
    platform::FreeTdsDatabaseCommand m_real;
};

// Reached on loopback, the recorded address is one the clients could not use; step three
// says so.
std::string LoopbackBox(const std::string& address) {
    return "message 服务器地址 " + address +
           " 已记录到“hjpz.ini”，但请注意：\n\n· 这是本机的回环地址";
}

std::string Gbk(const std::string& utf8) {
    return platform::posix::ToCodePage936(utf8).value();
}

class WholeSetup : public testing::Test {
protected:
    WholeSetup() {
        fs::copy(LAUNCHER_DISTRIBUTION, dist, fs::copy_options::recursive);
        fs::create_directories(driveC);
        fs::create_directories(logFolder);
        fake.exeName = drives.WindowsPath((dist / "launcher").string());
    }

    ~WholeSetup() override { StopEngine(); }

    // The password is in no line of the log, whatever the test did.
    void TearDown() override {
        for (const std::string& line : LogLines())
            EXPECT_EQ(line.find("tulip"), std::string::npos) << line;
    }

    // The components as the launcher has them: each writes into the setup log, opened when
    // the window is made.
    platform::Platform Components() {
        logged.Components().application.SetTitle("筠栎软件安装程序");
        return logged.Components();
    }

    // The log's lines, each without its time after checking that it has one.
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        if (log.Path().empty())
            return lines;
        std::istringstream text(TempDir::Read(log.Path()));
        for (std::string line; std::getline(text, line);) {
            EXPECT_TRUE(std::regex_search(line, timeStamp)) << line;
            lines.push_back(line.substr(std::min(line.size(), std::size_t{24})));
        }
        return lines;
    }

    std::vector<std::string> Boxes() const {
        std::vector<std::string> boxes;
        for (const auto& entry : fake.journal)
            if (entry.rfind("message ", 0) == 0 || entry.rfind("error ", 0) == 0 ||
                entry.rfind("question ", 0) == 0)
                boxes.push_back(entry);
        return boxes;
    }

    std::string Databases() const {
        const int port = std::stoi(TempDir::Read(instance / "engine.port"));
        return testing_support::RunTsql(static_cast<std::uint16_t>(port),
                                        "SELECT name FROM sys.databases\ngo\n");
    }

    // Every step in order; after step three's own boxes, the box about the recorded address
    // that begins so (none when empty).
    void WalkEveryStep(const std::string& address, const std::string& serverName,
                       const std::string& addressBox);
    void ExpectInTheLog(const std::vector<std::string>& expected) const;
    bool logWanted = true; // the walk checks the log's lines

    void StopEngine() const {
        testing_support::RunCommand("cd " + testing_support::ShellQuoted(dist) +
                                    " && ./stop-engine.sh");
    }

    TempDir temp;
    fs::path dist = temp / "演示 it's 安装目录";
    fs::path driveC = temp / "drive_c";
    testing_support::EnvironmentVariable driveCVariable{"LAUNCHER_DRIVE_C", driveC.string()};
    // The instance is reached by this computer's name: an address, so that resolving it
    // asks nobody and every byte stays on loopback.
    testing_support::EnvironmentVariable computerNameVariable{"COMPUTERNAME", "127.0.0.1"};
    fs::path instance = driveC / "Program Files/Database Engine/home";
    fs::path clientFolder = driveC / "Program Files/蔚檀";
    platform::DriveMap drives{driveC.string()};
    FakePlatform fake;
    ProgramWaitingClock clock{instance / "engine.port", dist};
    platform::SystemComputerName computerName;
    RecordingDatabase database;
    platform::PosixFileSystem files{drives};
    platform::PosixLocalAddress localAddress;
    platform::PosixProcesses processes;
    platform::PosixProfileStore profiles{drives};
    platform::PosixAdapters adapters;
    platform::PosixFirewall firewall;
    platform::QtLiveWork live;
    platform::SocketServerProbe probe{live};
    fs::path logFolder = temp / "tmp";
    testing_support::EnvironmentVariable temporaryFolder{"TMPDIR", logFolder.string()};
    platform::PosixLogHost logHost;
    platform::SetupLog log{logHost, {}};
    platform::Platform raw{fake.Components().application,
                           clock,
                           computerName,
                           database,
                           files,
                           localAddress,
                           fake.Components().boxes,
                           processes,
                           profiles,
                           fake.Components().shell,
                           adapters,
                           firewall,
                           probe};
    std::regex timeStamp{"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "};
    platform::LoggedPlatform logged{raw, log, {"test host", false, 96}};

private:
    testing_support::CurrentDirectoryKept m_directoryKept; // left before the folder goes
};

// Every step in order, then the configuration as it must record this computer.
void WholeSetup::WalkEveryStep(const std::string& address, const std::string& serverName,
                               const std::string& addressBox) {
    auto components = Components();
    TForm1 form(components);
    platform::LoggedForm window(form, log); // as the operator presses them
    window.Click("BitBtn2");
    window.Click("BitBtn3");
    window.Click("BitBtn4");

    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), addressBox.empty() ? 4u : 5u);
    EXPECT_EQ(
        std::vector<std::string>(boxes.begin(), boxes.begin() + 4),
        (std::vector<std::string>{"message 第一步成功完成！", "message 第二步成功完成！",
                                  "message 第三步成功完成！", "message 现在您可以安装客户端了！"}));
    if (!addressBox.empty()) {
        EXPECT_EQ(boxes[4].rfind(addressBox, 0), 0u) << boxes[4];
    }
    EXPECT_EQ(clock.waits, (std::vector<unsigned>{90000, 30000}));
    EXPECT_FALSE(form.BitBtn4.Enabled());
    EXPECT_TRUE(form.BitBtn1.Enabled());
    EXPECT_EQ(TempDir::Read(dist / "hjpz.ini"),
              Gbk("; 蔚檀客户端配置\r\n[服务器ip]\r\n端口=1433\r\nip=" + address +
                  "\r\n\r\n[SQL服务器名称]\r\n服务器名称=" + serverName +
                  "\\HOME\r\n\r\n[数据库]\r\n名称=zabo\r\n"));
    EXPECT_NE(Databases().find("msdb\nzabo\n"), std::string::npos) << Databases();

    window.Click("BitBtn5");
    ASSERT_TRUE(testing_support::WaitForFile(clientFolder / "zabo"));
    window.Click("BitBtn6");
    EXPECT_EQ(TempDir::Read(clientFolder / "hjpz.ini"), TempDir::Read(dist / "hjpz.ini"));
    // The check of the connection from this client passes: no box after the step's own.
    EXPECT_EQ(Boxes().back(), "message 已完成客户端安装！");

    if (!logWanted)
        return;
    const std::string folder = drives.WindowsPath(dist.string());
    const std::string ini = folder + "\\hjpz.ini";
    const std::string client = "c:\\Program Files\\蔚檀";
    ExpectInTheLog({
        "Pressed BitBtn2 “第一步”",
        "Program " + folder + "\\MSSQL.exe, command line “MSSQL.exe”: started",
        "Wait of 90000 ms begins",
        "Wait of 90000 ms ended",
        "Pressed BitBtn3 “第二步”",
        "Program " + folder + "\\start.bat, command line “start.bat”: started",
        "Wait of 30000 ms begins",
        "Wait of 30000 ms ended",
        "Pressed BitBtn4 “第三步”",
        "Database command: connection Provider=SQLOLEDB.1;Password=***;Persist Security "
        "Info=True;User ID=sa;Initial Catalog=master;Data Source=" +
            serverName + "\\home",
        "Database command: statement  RESTORE DATABASE zabo FROM disk = " +
            platform::QuotedStr(folder + "\\zabo.bak"),
        "Database command done",
        "Box: 第三步成功完成！",
        "This computer's address: " + address,
        "Profile " + ini + ": [服务器ip] ip before: ip=192.168.0.1; after: (none)",
        "Profile " + ini + ": section [ip] erased",
        "Profile " + ini + ": [服务器ip] ip before: (none); after: ip=" + address,
        "Profile " + ini + ": [SQL服务器名称] 服务器名称 before: 服务器名称=SERVER\\HOME; after: " +
            "服务器名称=" + serverName + "\\HOME",
        "Pressed BitBtn5 “1、安装客户端”",
        "Program " + folder + "\\zabo.exe, command line “zabo.exe”: started",
        "Pressed BitBtn6 “2、自动环境配置”",
        "Copy " + ini + " to " + client + "\\hjpz.ini: copied",
        "Connection check, TCP connection to " + address + " port ",
    });
}

// Each line in this order, among others; a line ending in a blank only begins so.
void WholeSetup::ExpectInTheLog(const std::vector<std::string>& expected) const {
    const std::vector<std::string> lines = LogLines();
    auto line = lines.begin();
    for (const std::string& wanted : expected) {
        const bool prefix = wanted.back() == ' ';
        line = std::find_if(line, lines.end(), [&](const std::string& candidate) {
            return prefix ? candidate.rfind(wanted, 0) == 0 : candidate == wanted;
        });
        if (line == lines.end()) {
            ADD_FAILURE() << "not in the log, in this order: " << wanted;
            for (const std::string& each : lines)
                std::cerr << "  " << each << "\n";
            return;
        }
    }
}

TEST_F(WholeSetup, FromTheFirstClickToTheClientsConfiguration) {
    WalkEveryStep("127.0.0.1", "127.0.0.1", LoopbackBox("127.0.0.1"));
}

// A private host made by tests/wholesetup/CMakeLists.txt: as Debian's installer leaves one,
// named vm or setupbox-long-name, its host file mapping that name to 127.0.1.1; or one of
// the hosts of tests/CMakeLists.txt. The computer is named after the host, at most 15
// characters of its first label, and the engine is reached there.
class WholeSetupOnAPrivateHost : public WholeSetup {
protected:
    void SetUp() override {
        const char* privateHost = std::getenv("LAUNCHER_PRIVATE_HOST");
        if (privateHost == nullptr || std::string(privateHost) != "1")
            GTEST_SKIP() << "runs on the private host that ctest makes for it";
    }
    testing_support::EnvironmentVariable nameOfTheHost{"COMPUTERNAME", ""};
};

TEST_F(WholeSetupOnAPrivateHost, ReachesTheEngineUnderTheComputersName) {
    WalkEveryStep("127.0.1.1", "VM", LoopbackBox("127.0.1.1"));
}

// No host file holds the 15 characters; this computer's name resolves as its host's all the
// same, and the configuration records the name as the window shows it.
TEST_F(WholeSetupOnAPrivateHost, ReachesTheEngineUnderALongHostNamesFirst15Characters) {
    WalkEveryStep("127.0.1.1", "SETUPBOX-LONG-N", LoopbackBox("127.0.1.1"));
}

// Named setupbox.example.org, its host file listing only setupbox.
TEST_F(WholeSetupOnAPrivateHost, ReachesTheEngineUnderTheShortNameOfAFullHostName) {
    WalkEveryStep("127.0.1.1", "SETUPBOX", LoopbackBox("127.0.1.1"));
}

// Named stalebox, its host file mapping the name only to 192.0.2.7, an address of no
// interface here: step three sends no login there and records no address, naming what the
// name resolves to.
TEST_F(WholeSetupOnAPrivateHost, RecordsNoAddressOfAnotherComputer) {
    const std::string before = TempDir::Read(dist / "hjpz.ini");
    auto components = Components();
    TForm1 form(components);
    form.Click("BitBtn2");
    form.Click("BitBtn3");
    form.Click("BitBtn4");
    EXPECT_EQ(Boxes().back(), "error 无法连接数据库服务器“STALEBOX\\home”：无法解析本计算机的名称"
                              "“STALEBOX”：stalebox: 192.0.2.7, no address of this computer.");
    EXPECT_TRUE(database.sent.size() == 1 && form.BitBtn4.Enabled());
    EXPECT_EQ(TempDir::Read(dist / "hjpz.ini"), before);
}

// Named setupbox, its host file mapping the name to 10.77.0.5 on an adapter of its own,
// link0: leased, fixed, or beside a second adapter, link1 at 10.88.0.5.
TEST_F(WholeSetupOnAPrivateHost, WarnsOfALeasedAddressOfferingTheDocument) {
    WalkEveryStep("10.77.0.5", "SETUPBOX",
                  "question 服务器地址 10.77.0.5 已记录到“hjpz.ini”，但请注意：\n\n· "
                  "这个地址是网卡“link0”从 DHCP 自动获得的");
    EXPECT_NE(Boxes()[4].find("现在打开设置固定IP地址的说明吗？"), std::string::npos);
}

TEST_F(WholeSetupOnAPrivateHost, SaysNothingOfAFixedAddressOnItsOnlyAdapter) {
    WalkEveryStep("10.77.0.5", "SETUPBOX", "");
}

TEST_F(WholeSetupOnAPrivateHost, NamesTheOtherAdaptersAddresses) {
    WalkEveryStep("10.77.0.5", "SETUPBOX",
                  "message 服务器地址 10.77.0.5 已记录到“hjpz.ini”，但请注意：\n\n· "
                  "本计算机的其他网卡也有 IPv4 地址：“link1” 10.88.0.5。记录的是网卡“link0”的地址");
}

// The log never stops the setup: where the temporary folder takes no file, there is none.
TEST_F(WholeSetup, RunsThroughWithoutALogWhereTheTemporaryFolderIsReadOnly) {
    const fs::path readOnly = temp / "read-only";
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    {
        // Only while the log is made: the test's own helpers take their folders there too.
        testing_support::EnvironmentVariable temporaryFolder{"TMPDIR", readOnly.string()};
        testing_support::FilePermissionsEnforced asAnOrdinaryUser;
        Components();
    }
    logWanted = false;
    WalkEveryStep("127.0.0.1", "127.0.0.1", LoopbackBox("127.0.0.1"));
    EXPECT_EQ(log.Path(), "");
    EXPECT_TRUE(fs::is_empty(readOnly));
}

// The server's own error number is what support looks up.
TEST_F(WholeSetup, AFailedRestoreLogsTheServersErrorNumber) {
    fs::remove(dist / "zabo.bak");
    auto components = Components();
    TForm1 form(components);
    form.Click("BitBtn2");
    form.Click("BitBtn3");
    form.Click("BitBtn4");
    EXPECT_EQ(Boxes().back().rfind("error Cannot open backup device", 0), 0u) << Boxes().back();
    ExpectInTheLog({"Server: Msg 3201, Level 16, State 2: Cannot open backup device ",
                    "Database command failed: Cannot open backup device ",
                    "Error box: Cannot open backup device "});
}

TEST_F(WholeSetup, RestoreWithTheEngineStoppedCanBeRepeated) {
    auto components = Components();
    TForm1 form(components);
    form.Click("BitBtn2");
    form.Click("BitBtn3");
    StopEngine();
    const std::string before = TempDir::Read(dist / "hjpz.ini");

    form.Click("BitBtn4");
    form.Click("BitBtn4");

    ASSERT_EQ(database.sent.size(), 2u);
    EXPECT_EQ(database.sent[0], database.sent[1]);
    EXPECT_TRUE(form.BitBtn4.Enabled());
    EXPECT_FALSE(form.BitBtn1.Enabled());
    ASSERT_EQ(Boxes().size(), 4u);
    EXPECT_NE(Boxes()[2].find("error "), std::string::npos);
    EXPECT_NE(Boxes()[2].find("127.0.0.1\\home"), std::string::npos) << Boxes()[2];
    EXPECT_EQ(TempDir::Read(dist / "hjpz.ini"), before);
}

TEST_F(WholeSetup, ReadOnlyConfigurationFailsAfterTheChainIsDone) {
    fs::permissions(dist / "hjpz.ini", fs::perms::owner_read | fs::perms::group_read);
    const std::string before = TempDir::Read(dist / "hjpz.ini");
    auto components = Components();
    TForm1 form(components);
    form.Click("BitBtn2");
    form.Click("BitBtn3");
    {
        testing_support::FilePermissionsEnforced asAnOrdinaryUser;
        form.Click("BitBtn4");
    }
    EXPECT_EQ(Boxes().back(),
              "error Unable to write to " + drives.WindowsPath((dist / "hjpz.ini").string()) + ".");
    EXPECT_FALSE(form.BitBtn4.Enabled());
    EXPECT_TRUE(form.BitBtn1.Enabled());
    EXPECT_EQ(TempDir::Read(dist / "hjpz.ini"), before);
}

// Failures of the launch itself are reported at once, and the chain is put back.
TEST_F(WholeSetup, StepsWhoseProgramCannotStart) {
    fs::remove(dist / "MSSQL.exe");
    auto components = Components();
    TForm1 form(components);
    form.Click("BitBtn2");
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{
                  "error 无法启动程序“MSSQL.exe”：execv(./MSSQL.exe): No such file or directory."});
    EXPECT_TRUE(clock.waits.empty());
    EXPECT_TRUE(form.BitBtn2.Enabled() && form.BitBtn1.Enabled());

    fs::remove(dist / "zabo.exe");
    form.Click("BitBtn5");
    EXPECT_EQ(Boxes().back(),
              "error 无法启动程序“zabo.exe”：execv(./zabo.exe): No such file or directory.");
}

TEST_F(WholeSetup, StepOneWithoutDriveC) {
    fs::remove_all(driveC);
    auto components = Components();
    TForm1 form(components);
    form.Click("BitBtn2");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"error Invalid filename."});
    EXPECT_TRUE(form.BitBtn2.Enabled() && form.BitBtn1.Enabled());
}

TEST_F(WholeSetup, ConfigurationCopyOnlyWhereTheClientIs) {
    auto components = Components();
    TForm1 form(components);
    form.Click("BitBtn6");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"error 无法将“hjpz.ini”复制到“c:\\Program "
                                                "Files\\蔚檀\\hjpz.ini”：mkostemp(c:\\Program "
                                                "Files\\蔚檀): No such file or directory."});

    // A configuration already in the client's folder is kept, and the step is done.
    fs::create_directories(clientFolder);
    std::FILE* existing = std::fopen((clientFolder / "hjpz.ini").c_str(), "w");
    std::fputs("kept", existing);
    std::fclose(existing);
    form.Click("BitBtn6");
    // The kept file names no server, and the check of the connection says so.
    const std::vector<std::string> boxes = Boxes();
    EXPECT_EQ(boxes[boxes.size() - 2], "message 已完成客户端安装！");
    EXPECT_EQ(
        boxes.back().rfind("message “c:\\Program Files\\蔚檀\\hjpz.ini”中还没有服务器的地址", 0),
        0u)
        << boxes.back();
    EXPECT_EQ(TempDir::Read(clientFolder / "hjpz.ini"), "kept");
}

} // namespace
