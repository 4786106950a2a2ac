/*
 * Drives the client's two buttons against a fake platform and compares its whole journal of
 * effects, in order, with each case's. BitBtn5 starts the client's setup. BitBtn6 copies hjpz.ini
 * into the client's folder, then checks the recorded server rung by rung and stops at the first
 * rung that fails, with a box naming the cause and the log.
 */
#include "mainwindow/TForm1.h"
#include "tests/support/FakePlatform.h"

#include <functional>
#include <gtest/gtest.h>

using testing_support::FakePlatform;

namespace {

// Drive C is entered before the program's directory, so a failure there stops before the second
// chdir.
const std::string enter[] = {"chdir c:\\", "chdir D:\\setup"};
const std::string copy = "copy hjpz.ini -> c:\\Program Files\\蔚檀\\hjpz.ini";
const std::string instruction = "message 完成'1、安装客户端'后，请运行'2、自动环境配置！'";
const std::string done = "message 已完成客户端安装！";
const std::string clientFile = "c:\\Program Files\\蔚檀\\hjpz.ini";
// Also shown when the copy still has the section "ip", which step three erases, even if the
// server's keys are present.
const std::string noServerYet =
    "message “c:\\Program Files\\蔚檀\\hjpz.ini”中还没有服务器的地址：请先在服务器上完成第三步，"
    "再把整个安装目录复制到本计算机，删除这个文件后重新运行“2、自动环境配置”。";
// Every rung of the connection check, as the fake probe logs it, against the server that the
// client's configuration names.
const std::string rungs[] = {"probe browser 192.0.2.10 HOME", "probe connect 192.0.2.10 1433",
                             "probe prelogin 192.0.2.10 1433", "probe resolve SERVER1 192.0.2.10"};
const std::string cannotReach =
    "message 无法从本计算机连接数据库服务器“SERVER1\\HOME”（192.0.2.10）：";
// This is added to the box only when the browser or the port gives no answer; the other rungs name
// causes of their own.
const std::string causesWhereNothingAnswers =
    "\n\n常见原因：\n· 服务器没有开机，或者服务器上的数据库服务没有启动；\n· "
    "服务器的防火墙没有开放 "
    "UDP 端口 1434 或数据库服务器的 TCP 端口；\n· "
    "服务器的地址已经改变：请为服务器设置固定IP地址，并在服务器上重新运行第三步，再把“hjpz."
    "ini”复制到本计算机；";
// The last line of every box of a failed check: where the log is.
const std::string logNamed =
    "\n\n详细情况记录在安装日志“/tmp/launcher 2026-12-13 21-40-05.log”中。";

// The client's configuration as step three on SERVER1 wrote it.
void ServerRecorded(FakePlatform& fake) {
    // Values are keyed by file, section and key, joined with bars.
    fake.profileValues[clientFile + "|服务器ip|ip"] = "192.0.2.10";
    fake.profileValues[clientFile + "|SQL服务器名称|服务器名称"] = "SERVER1\\HOME";
}

// Also records the server, so that the check gets as far as this rung. The rung is given by its
// short name and fails with the given detail.
void RungFails(FakePlatform& fake, const std::string& rung, const std::string& detail) {
    ServerRecorded(fake);
    fake.rungResults[rung] = {false, detail, 0};
}

// The script arranges the fake after the form is made and before the click; journal is the full
// expected log.
struct ClientCase {
    const char* name;
    std::string click;
    std::function<void(FakePlatform&)> script;
    std::vector<std::string> journal;
};

void PrintTo(const ClientCase& c, std::ostream* out) {
    *out << c.name;
}

const ClientCase clientCases[] = {
    {"InstallStartsTheClientSetup",
     "BitBtn5",
     nullptr,
     {instruction, enter[0], enter[1], "exec zabo.exe"}},
    {"InstallWithoutSetupProgram",
     "BitBtn5",
     [](FakePlatform& f) { f.startFailures["zabo.exe"] = "No such file or directory"; },
     {instruction, enter[0], enter[1], "exec zabo.exe",
      "error 无法启动程序“zabo.exe”：No such file or directory."}},
    {"InstallWithoutDriveC",
     "BitBtn5",
     [](FakePlatform& f) { f.chdirFailures["c:\\"] = 3; },
     {instruction, enter[0], "error Invalid filename."}},
    // After the copy, the check of what the client will do, rung by rung.
    {"ConfigureCopiesTheFileAndReachesTheServer",
     "BitBtn6",
     ServerRecorded,
     {enter[0], enter[1], copy, done, rungs[0], rungs[1], rungs[2], rungs[3]}},
    {"ConfigureKeepsAnExistingFileAndChecksIt",
     "BitBtn6",
     [](FakePlatform& f) {
         ServerRecorded(f);
         // An existing file on the client is kept and still checked, giving the same journal as a
         // fresh copy.
         f.copyResult = {platform::CopyOutcome::DestinationExists, {}};
     },
     {enter[0], enter[1], copy, done, rungs[0], rungs[1], rungs[2], rungs[3]}},
    {"ConfigureBeforeStepThreeSaysNoServerYet",
     "BitBtn6",
     nullptr,
     {enter[0], enter[1], copy, done, noServerYet}},
    // Step three erases the section "ip" that the file has on the medium.
    {"ConfigureWithTheMediumsFileSaysNoServerYet",
     "BitBtn6",
     [](FakePlatform& f) {
         ServerRecorded(f);
         // A value under the medium's section "ip" stops the check before any rung, even though
         // the server is recorded.
         f.profileValues[clientFile + "|ip|ip"] = "192.168.0.1";
     },
     {enter[0], enter[1], copy, done, noServerYet}},
    {"ConfigureStopsWhereTheBrowserIsSilent",
     "BitBtn6",
     [](FakePlatform& f) { RungFails(f, "browser", "no answer"); },
     {enter[0], enter[1], copy, done, rungs[0],
      cannotReach + "服务器上的 SQL Server Browser（UDP 1434）没有回答实例“HOME”（no answer）。" +
          causesWhereNothingAnswers + logNamed}},
    {"ConfigureStopsWhereThePortIsClosed",
     "BitBtn6",
     [](FakePlatform& f) { RungFails(f, "connect", "Connection refused"); },
     {enter[0], enter[1], copy, done, rungs[0], rungs[1],
      cannotReach + "服务器的 TCP 端口 1433 不接受连接（Connection refused）。" +
          causesWhereNothingAnswers + logNamed}},
    {"ConfigureStopsWhereSomethingElseAnswers",
     "BitBtn6",
     [](FakePlatform& f) { RungFails(f, "prelogin", "not a database server's answer"); },
     {enter[0], enter[1], copy, done, rungs[0], rungs[1], rungs[2],
      cannotReach +
          "服务器的 TCP 端口 1433 上回答的不是数据库服务器（not a database server's answer）。"
          "\n\n常见原因：\n· 服务器上有其他程序占用了该端口；\n· "
          "服务器的地址已经改变：请为服务器设置固定IP地址，并在服务器上重新运行第三步，再把“hjpz."
          "ini”复制到本计算机；" +
          logNamed}},
    {"ConfigureStopsWhereTheNameResolvesElsewhere",
     "BitBtn6",
     [](FakePlatform& f) { RungFails(f, "resolve", "192.0.2.99"); },
     {enter[0], enter[1], copy, done, rungs[0], rungs[1], rungs[2], rungs[3],
      cannotReach +
          "服务器名称“SERVER1”在本计算机上解析不到 192.0.2.10（192.0.2.99）。"
          "\n\n常见原因：\n· "
          "服务器的地址已经改变：请为服务器设置固定IP地址，并在服务器上重新运行第三步，"
          "再把“hjpz.ini”复制到本计算机；\n· 本计算机的 hosts 文件或网络的 DNS 记录过时。" +
          logNamed}},
    {"ConfigureReportsAFailedCopy",
     "BitBtn6",
     [](FakePlatform& f) {
         // A failed copy ends in an error box with the system's reason, before the done message
         // and before any rung.
         f.copyResult = {platform::CopyOutcome::Failed,
                         "c:\\Program Files\\蔚檀: No such file or directory"};
     },
     {enter[0], enter[1], copy,
      "error 无法将“hjpz.ini”复制到“c:\\Program Files\\蔚檀\\hjpz.ini”：c:\\Program "
      "Files\\蔚檀: No such file or directory."}},
    {"ConfigureWithoutProgramDir",
     "BitBtn6",
     [](FakePlatform& f) { f.chdirFailures["D:\\setup"] = 5; },
     {enter[0], enter[1], "error File access denied."}},
};

class ClientTest : public testing::TestWithParam<ClientCase> {};

// The script runs after the form is made, so anything read while it is made sees the fake's
// defaults.
TEST_P(ClientTest, ActionDoesItsSteps) {
    const ClientCase& c = GetParam();
    FakePlatform fake;
    TForm1 form(fake.Components());
    if (c.script)
        c.script(fake);
    form.Click(c.click);
    EXPECT_EQ(fake.journal, c.journal);
    // Neither action may wait: the fake clock must not advance.
    EXPECT_EQ(fake.elapsedMilliseconds, 0u);
}

// Each case is named by its name field, so a failure points to its case.
INSTANTIATE_TEST_SUITE_P(ClientActions, ClientTest, testing::ValuesIn(clientCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The journal must be the same before any server step and after each of the three, so the server's
// steps change nothing the client buttons do.
TEST(ClientActions, WorkInEveryStateOfTheServerChain) {
    FakePlatform fake;
    TForm1 form(fake.Components());
    for (const char* step : {"", "BitBtn2", "BitBtn3", "BitBtn4"}) {
        if (*step != '\0')
            form.Click(step);
        // Clearing drops the server step's own entries, so only the client buttons' entries are
        // compared.
        fake.journal.clear();
        form.Click("BitBtn5");
        form.Click("BitBtn6");
        EXPECT_EQ(fake.journal,
                  (std::vector<std::string>{instruction, enter[0], enter[1], "exec zabo.exe",
                                            enter[0], enter[1], copy, done, noServerYet}))
            << "after " << step;
    }
}

} // namespace
