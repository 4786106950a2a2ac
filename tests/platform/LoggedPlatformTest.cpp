/*
 * Checks that LoggedPlatform, wrapped around the components of a FakePlatform, writes a log line
 * for each thing the launcher asks of the platform and for what comes back. Each table case first
 * prepares the fake, then makes calls through the logged components, then compares the lines with
 * their time stamps cut off. Every raw line is also searched for the test connection string's
 * password. A separate test shows that the log file gets its path only once the application's
 * title is set.
 */
#include "platform/log/LoggedPlatform.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/RecordingForm.h"

#include <functional>
#include <gtest/gtest.h>

using platform::Platform;
using testing_support::FakePlatform;

namespace {

// Its password, tulip, must never appear in the log; maskedConnection is how the log shows this
// string.
const std::string connection = "Provider=SQLOLEDB.1;Password=tulip;Persist Security Info=True;"
                               "User ID=sa;Initial Catalog=master;Data Source=SERVER1\\home";
const std::string restore = " RESTORE DATABASE zabo FROM disk = 'D:\\setup\\zabo.bak'";
const std::string maskedConnection =
    "Database command: connection Provider=SQLOLEDB.1;Password=***;Persist Security Info=True;"
    "User ID=sa;Initial Catalog=master;Data Source=SERVER1\\home";
const std::string ini = "D:\\setup\\hjpz.ini";

// What the launcher does, through the logged components; a failure it raises is the
// launcher's to show, and only its line in the log counts here.
struct LoggedCase {
    const char* name;
    // Sets up the fake before the logged platform is built; it is null when the fake's defaults
    // serve.
    std::function<void(FakePlatform&)> script;
    std::function<void(Platform&)> calls;
    // The expected lines, in order, without their time stamps.
    std::vector<std::string> lines;
};

void PrintTo(const LoggedCase& c, std::ostream* out) {
    *out << c.name;
}

// A relative program or file name is logged with the current folder set by ChDir in front.
// "D:\setup" and "MSSQL.exe" join with one backslash, and a folder that already ends in one gets
// no second.
const LoggedCase loggedCases[] = {
    {"ProgramsByTheirFullPath",
     nullptr,
     [](Platform& p) {
         p.files.ChDir("D:\\setup");
         p.processes.WinExec("MSSQL.exe");
     },
     {"Current folder D:\\setup",
      "Program D:\\setup\\MSSQL.exe, command line “MSSQL.exe”: started"}},
    {"AProgramThatCannotStart",
     [](FakePlatform& f) { f.startFailures["zabo.exe"] = "No such file or directory"; },
     [](Platform& p) {
         p.files.ChDir("D:\\setup\\");
         p.processes.WinExec("zabo.exe");
     },
     {"Current folder D:\\setup\\", "Program D:\\setup\\zabo.exe, command line “zabo.exe” failed: "
                                    "无法启动程序“zabo.exe”：No such file or directory"}},
    {"AFolderThatCannotBeEntered",
     [](FakePlatform& f) { f.chdirFailures["D:\\setup"] = 5; },
     [](Platform& p) { p.files.ChDir("D:\\setup"); },
     {"Current folder D:\\setup failed: File access denied"}},
    {"AWaitWhereItBeginsAndEnds",
     nullptr,
     [](Platform& p) { p.clock.Sleep(90000); },
     {"Wait of 90000 ms begins", "Wait of 90000 ms ended"}},
    {"ARestoreWithTheServersMessages",
     [](FakePlatform& f) {
         // Each message the server sends is logged with "Server: " in front, between the statement
         // and the result.
         f.serverMessages = {"Msg 3014, Level 0, State 1: RESTORE DATABASE successfully processed"};
     },
     [](Platform& p) { p.database.Execute(connection, restore); },
     {maskedConnection, "Database command: statement " + restore,
      "Server: Msg 3014, Level 0, State 1: RESTORE DATABASE successfully processed",
      "Database command done"}},
    {"AFailedRestoreWithTheServersErrorNumber",
     [](FakePlatform& f) {
         // The second message holds the password, and the log shows it as *** even inside the
         // server's text.
         f.serverMessages = {"Msg 3201, Level 16, State 2: Cannot open backup device.",
                             "Msg 18456, Level 14, State 1: Login failed; tulip is wrong."};
         f.databaseError = "Cannot open backup device.";
     },
     [](Platform& p) { p.database.Execute(connection, restore); },
     {maskedConnection, "Database command: statement " + restore,
      "Server: Msg 3201, Level 16, State 2: Cannot open backup device.",
      "Server: Msg 18456, Level 14, State 1: Login failed; *** is wrong.",
      "Database command failed: Cannot open backup device."}},
    {"EachProfileLineBeforeAndAfter",
     [](FakePlatform& f) { f.profileValues[ini + "|服务器ip|ip"] = "192.168.0.1"; },
     [](Platform& p) {
         p.profiles.WriteString(ini, "服务器ip", "ip", "192.0.2.10");
         p.profiles.WriteString(ini, "数据库", "名称", "zabo");
         p.profiles.DeleteKey(ini, "服务器ip", "ip");
         // Erasing a section logs only that it was erased, not the keys it held.
         p.profiles.EraseSection(ini, "ip");
     },
     {"Profile " + ini + ": [服务器ip] ip before: ip=192.168.0.1; after: ip=192.0.2.10",
      "Profile " + ini + ": [数据库] 名称 before: (none); after: 名称=zabo",
      "Profile " + ini + ": [服务器ip] ip before: ip=192.0.2.10; after: (none)",
      "Profile " + ini + ": section [ip] erased"}},
    {"AProfileThatCannotBeWritten",
     [](FakePlatform& f) { f.profileWritable = false; },
     [](Platform& p) { p.profiles.WriteString(ini, "服务器ip", "ip", "192.0.2.10"); },
     {"Profile " + ini + ": [服务器ip] ip could not be written"}},
    {"TheCopyWithItsResult",
     [](FakePlatform& f) {
         // A failed copy logs the outcome's text after "failed:".
         f.copyResult = {platform::CopyOutcome::Failed, "c:\\Program Files\\蔚檀: No such file"};
     },
     [](Platform& p) {
         p.files.ChDir("D:\\setup");
         p.files.CopyFileFailIfExists("hjpz.ini", "c:\\Program Files\\蔚檀\\hjpz.ini");
     },
     {"Current folder D:\\setup",
      "Copy D:\\setup\\hjpz.ini to c:\\Program Files\\蔚檀\\hjpz.ini: failed: "
      "c:\\Program Files\\蔚檀: No such file"}},
    {"TheAdaptersAndTheAddress",
     [](FakePlatform& f) {
         // This adapter is logged after the one the fake starts with.
         f.adapterAddresses.push_back({"无线", "10.0.0.7", true});
     },
     [](Platform& p) {
         p.adapters.IPv4Addresses();
         p.localAddress.LocalIP();
     },
     {"Adapter “以太网”: 192.0.2.10, fixed", "Adapter “无线”: 10.0.0.7, given by DHCP",
      "This computer's address: 192.0.2.10"}},
    {"TheFirewallAndTheCheckRungByRung",
     [](FakePlatform& f) {
         f.firewallResult.detail = "rules made";
         // Only the pre-login rung is set to fail; the browser and connection rungs pass with the
         // fake's defaults, on port 1433.
         f.rungResults["prelogin"] = {false, "not a database server's answer", 0};
     },
     [](Platform& p) {
         p.firewall.LetLocalSubnetReach("HOME");
         p.probe.AskBrowser("192.0.2.10", "HOME");
         p.probe.Connect("192.0.2.10", 1433);
         p.probe.PreLogin("192.0.2.10", 1433);
     },
     {"Firewall for the local subnet to instance “HOME”: opened, TCP port 1433 (rules made)",
      "Connection check, browser at 192.0.2.10 for instance “HOME”: passed, port 1433",
      "Connection check, TCP connection to 192.0.2.10 port 1433: passed",
      "Connection check, pre-login at 192.0.2.10 port 1433: failed (not a database server's "
      "answer)"}},
    {"EveryBoxWithItsText",
     [](FakePlatform& f) { f.answerYes = true; },
     [](Platform& p) {
         p.boxes.ShowMessage("第一步成功完成！");
         // Line breaks in a question are logged as " | ", so the blank line between its two lines
         // shows as " |  | ".
         p.boxes.AskYesNo("现在打开说明吗？\n\n是");
         p.boxes.ShowError("无法连接。");
     },
     {"Box: 第一步成功完成！", "Question: 现在打开说明吗？ |  | 是", "Answer: Yes",
      "Error box: 无法连接。"}},
    {"TheStartTheButtonsAndTheExit",
     [](FakePlatform& f) {
         // Buttons are logged in the order they are clicked, each with its caption from
         // RecordingForm.
         f.clicks = {"BitBtn2", "BitBtn1"};
         f.exitCode = 0;
     },
     [](Platform& p) {
         // The start line takes the system, elevation and dpi from the information given at
         // construction, and the version from LAUNCHER_VERSION.
         RecordingForm form;
         p.application.Run(form);
     },
     {"Start: program D:\\setup\\launcher.exe, version " LAUNCHER_VERSION
      "; system Testix 1.0; computer “SERVER1”; elevated: yes; 144 dpi",
      "Pressed BitBtn2 “第一步”", "Pressed BitBtn1 “退    出”", "Exit, code 0"}},
};

// The log's lines without their time, which the memory host keeps still.
std::vector<std::string> Events(const FakePlatform& fake) {
    std::vector<std::string> events;
    for (const std::string& line : fake.logHost.Lines())
        events.push_back(line.substr(std::string("2026-12-13 21:40:05.123 ").size()));
    return events;
}

class LoggedPlatformTest : public testing::TestWithParam<LoggedCase> {};

TEST_P(LoggedPlatformTest, WritesWhatWasAskedAndWhatCameBack) {
    const LoggedCase& c = GetParam();
    FakePlatform fake;
    if (c.script)
        c.script(fake);
    // The third argument is the system name, whether the process is elevated, and the dpi; all
    // three are echoed in the start line.
    platform::LoggedPlatform logged(fake.Components(), fake.log, {"Testix 1.0", true, 144});
    try {
        // Failure cases throw from here; the exception is dropped because only the log lines
        // matter.
        c.calls(logged.Components());
    } catch (const std::exception&) {
        // The launcher's dispatcher would show it; the log has said it already.
    }
    EXPECT_EQ(Events(fake), c.lines);
    // Checks the raw lines, time stamps included, so the password cannot hide in any part of them.
    for (const std::string& line : fake.logHost.Lines())
        EXPECT_EQ(line.find("tulip"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(LoggedPlatform, LoggedPlatformTest, testing::ValuesIn(loggedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The title opens the log, so that the file is named after the launcher.
TEST(LoggedPlatform, TheTitleOpensTheLog) {
    testing_support::MemoryLogHost host;
    // Empty settings, with the log written to a memory host.
    platform::SetupLog log(host, {});
    FakePlatform fake;
    platform::LoggedPlatform logged(fake.Components(), log, {});
    // Before a title is set there is no file name, so the path is empty.
    EXPECT_EQ(logged.Components().log.Path(), "");
    logged.Components().application.SetTitle("筠栎软件安装程序");
    // The file name takes the title and the host's fixed time.
    EXPECT_EQ(logged.Components().log.Path(), "/tmp/筠栎软件安装程序 2026-12-13 21-40-05.log");
    EXPECT_EQ(logged.Components().application.Title(), "筠栎软件安装程序");
}

} // namespace
