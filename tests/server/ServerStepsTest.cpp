/*
 * Drives TForm1's three installation steps through FakePlatform, which journals platform actions
 * as lines and lets a test script names, addresses and failures. Each chain case clicks its way to
 * a state, clears the journal and the elapsed wait, applies its script, then makes one click and
 * checks the enabled buttons, the journal of that click alone and the time waited; BitBtn5 and
 * BitBtn6 must stay enabled. The other tests cover a repeated failed step three, the button states
 * seen at each box, and a launcher at a drive root.
 */
#include "mainwindow/TForm1.h"
#include "tests/support/FakePlatform.h"

#include <functional>
#include <gtest/gtest.h>

using testing_support::FakePlatform;

namespace {

// The enabled states of step one, two, three and the exit button: '+' on, '-' off.
std::string ChainButtons(const TForm1& form) {
    std::string states;
    for (const platform::Control* button :
         {&form.BitBtn2, &form.BitBtn3, &form.BitBtn4, &form.BitBtn1})
        states += button->Enabled() ? '+' : '-';
    return states;
}

// The journal line the default step three records for its restore: an execute of this connection
// followed by the RESTORE statement.
const std::string connection = "Provider=SQLOLEDB.1;Password=tulip;Persist Security Info=True;"
                               "User ID=sa;Initial Catalog=master;Data Source=SERVER1\\home";
const std::string restore =
    "execute " + connection + " |  RESTORE DATABASE zabo FROM disk = 'D:\\setup\\zabo.bak'";
// The configuration's path, used in every expected ini line of the default setup.
const std::string ini = "D:\\setup\\hjpz.ini";

// A successful step three: the restore's journal, its boxes, the configuration recording the
// address, the firewall opened, then what follows.
std::vector<std::string> StepThreeDone(const std::string& restored, const std::string& address,
                                       const std::vector<std::string>& then = {}) {
    // The chain's order: the success boxes, then the ini edits that drop the old address keys
    // before writing the address and server name, then the firewall; the name is recorded in upper
    // case though the connection has it in lower.
    std::vector<std::string> journal = {restored,
                                        "message 第三步成功完成！",
                                        "message 现在您可以安装客户端了！",
                                        "ini delete " + ini + " [服务器ip] ip",
                                        "ini erase " + ini + " [ip]",
                                        "ini write " + ini + " [服务器ip] ip=" + address,
                                        "ini write " + ini +
                                            " [SQL服务器名称] 服务器名称=SERVER1\\HOME",
                                        "firewall home"};
    journal.insert(journal.end(), then.begin(), then.end());
    return journal;
}

struct ChainCase {
    const char* name;
    std::vector<std::string> before; // clicks that bring the chain to its state
    std::string click;
    std::function<void(FakePlatform&)> script;
    std::string buttons;
    std::vector<std::string> journal; // of the click alone
    // Milliseconds the fake clock advanced during the click: 90000 for step one, 30000 for step
    // two, none when a step fails.
    unsigned long long waited;
};

// Each buttons string is the chain after the click: a completed step enables only the next one,
// exit coming on only after step three, and a failure leaves the buttons as they were before the
// click, as +--+ for step one and -+-- for step two.
const ChainCase chainCases[] = {
    {"StepOne",
     {},
     "BitBtn2",
     nullptr,
     "-+--",
     {"chdir c:\\", "chdir D:\\setup", "exec MSSQL.exe", "sleep 90000", "message 第一步成功完成！"},
     90000},
    {"StepTwo",
     {"BitBtn2"},
     "BitBtn3",
     nullptr,
     "--+-",
     {"chdir c:\\", "chdir D:\\setup", "exec start.bat", "sleep 30000", "message 第二步成功完成！"},
     30000},
    {"StepThree",
     {"BitBtn2", "BitBtn3"},
     "BitBtn4",
     nullptr,
     "---+",
     StepThreeDone(restore, "192.0.2.10"),
     0},
    // The restore reads the name again; the configuration records the one from start-up.
    {"StepThreeWhenTheNameQueryFails",
     {"BitBtn2", "BitBtn3"},
     "BitBtn4",
     [](FakePlatform& f) { f.computerName.reset(); },
     "---+",
     StepThreeDone("execute " + connection.substr(0, connection.size() - 12) +
                       "\\home |  RESTORE DATABASE zabo FROM disk = 'D:\\setup\\zabo.bak'",
                   "192.0.2.10"),
     0},
    // After the address is recorded: the firewall, then what would keep the clients from
    // the address, the fixed-address document offered where DHCP gave it.
    {"StepThreeOnALeasedAddressOffersTheDocument",
     {"BitBtn2", "BitBtn3"},
     "BitBtn4",
     [](FakePlatform& f) {
         // One leased adapter carrying the recorded address; the yes answer makes the chain change
         // folders and open the document.
         f.adapterAddresses = {{"eth0", "192.0.2.10", true}};
         f.answerYes = true;
     },
     "---+",
     StepThreeDone(
         restore, "192.0.2.10",
         {"question 服务器地址 192.0.2.10 已记录到“hjpz.ini”，但请注意：\n\n· "
          "这个地址是网卡“eth0”从 DHCP 自动获得的，以后可能改变，客户端将因此找不到服务器：请为本"
          "计算机设置固定IP地址，然后重新运行本程序的第三步。\n\n现在打开设置固定IP地址的说明吗？",
          "chdir c:\\", "chdir D:\\setup", "open 设置固定IP地址.mht"}),
     0},
    {"StepThreeOnALoopbackAddressSaysSo",
     {"BitBtn2", "BitBtn3"},
     "BitBtn4",
     [](FakePlatform& f) { f.localIP = "127.0.1.1"; },
     "---+",
     StepThreeDone(
         restore, "127.0.1.1",
         {"message 服务器地址 127.0.1.1 已记录到“hjpz.ini”，但请注意：\n\n· "
          "这是本机的回环地址，其他计算机无法通过它连接到服务器：请检查本计算机的 hosts "
          "文件，让计算机名称对应网卡的地址。\n\n· 本计算机的网卡有这些 IPv4 地址：“以太网” "
          "192.0.2.10，记录的地址不在其中。"}),
     0},
    {"StepThreeWhenTheFirewallRefusesNamesThePorts",
     {"BitBtn2", "BitBtn3"},
     "BitBtn4",
     [](FakePlatform& f) {
         // The refusal carries port 49172, which the message names beside UDP 1434.
         f.firewallResult = {platform::FirewallOutcome::Refused, 49172, "access denied"};
     },
     "---+",
     StepThreeDone(
         restore, "192.0.2.10",
         {"message 本计算机的防火墙没有接受为数据库服务器开放端口的规则（access "
          "denied）。\n\n请在防火墙中手动允许本地子网的计算机访问 TCP 端口 49172 和 UDP 端口 "
          "1434（SQL Server Browser），否则客户端无法连接服务器。"}),
     0},
    {"FailedRestoreKeepsStepThree",
     {"BitBtn2", "BitBtn3"},
     "BitBtn4",
     [](FakePlatform& f) { f.databaseError = "Login failed for user 'sa'."; },
     "--+-",
     {restore, "error Login failed for user 'sa'."},
     0},
    {"UnwritableConfigurationAfterTheChain",
     {"BitBtn2", "BitBtn3"},
     "BitBtn4",
     [](FakePlatform& f) { f.profileWritable = false; },
     "---+",
     {restore, "message 第三步成功完成！", "message 现在您可以安装客户端了！",
      "error Unable to write to " + ini + "."},
     0},
    {"UnresolvableAddressWritesNothing",
     {"BitBtn2", "BitBtn3"},
     "BitBtn4",
     [](FakePlatform& f) { f.localIPError = "Cannot resolve SERVER1"; },
     "---+",
     {restore, "message 第三步成功完成！", "message 现在您可以安装客户端了！",
      "error Cannot resolve SERVER1."},
     0},
    // A step whose program never started does not wait, and puts the chain back.
    {"StepOneWithoutDriveC",
     {},
     "BitBtn2",
     [](FakePlatform& f) { f.chdirFailures["c:\\"] = 3; },
     "+--+",
     {"chdir c:\\", "error Invalid filename."},
     0},
    {"StepOneWithoutProgramDir",
     {},
     "BitBtn2",
     [](FakePlatform& f) { f.chdirFailures["D:\\setup"] = 2; },
     "+--+",
     {"chdir c:\\", "chdir D:\\setup", "error File not found."},
     0},
    {"StepOneProgramMissing",
     {},
     "BitBtn2",
     [](FakePlatform& f) { f.startFailures["MSSQL.exe"] = "No such file or directory"; },
     "+--+",
     {"chdir c:\\", "chdir D:\\setup", "exec MSSQL.exe",
      "error 无法启动程序“MSSQL.exe”：No such file or directory."},
     0},
    {"StepTwoScriptMissing",
     {"BitBtn2"},
     "BitBtn3",
     [](FakePlatform& f) { f.startFailures["start.bat"] = "Permission denied"; },
     "-+--",
     {"chdir c:\\", "chdir D:\\setup", "exec start.bat",
      "error 无法启动程序“start.bat”：Permission denied."},
     0},
    // Disabled buttons take no clicks.
    {"StepTwoBeforeStepOne", {}, "BitBtn3", nullptr, "+--+", {}, 0},
    {"StepOneAgain", {"BitBtn2"}, "BitBtn2", nullptr, "-+--", {}, 0},
    {"StepThreeAgainAfterSuccess",
     {"BitBtn2", "BitBtn3", "BitBtn4"},
     "BitBtn4",
     nullptr,
     "---+",
     {},
     0},
};

void PrintTo(const ChainCase& c, std::ostream* out) {
    *out << c.name;
}

class ChainTest : public testing::TestWithParam<ChainCase> {};

TEST_P(ChainTest, ClickMovesTheChain) {
    const ChainCase& c = GetParam();
    FakePlatform fake;
    TForm1 form(fake.Components());
    for (const auto& click : c.before)
        form.Click(click);
    // The preparatory clicks ran against the same fake, so their lines and waits are cleared
    // before the click under test.
    fake.journal.clear();
    fake.elapsedMilliseconds = 0;
    // Scripted after the preparatory clicks, so a failure affects only the click under test.
    if (c.script)
        c.script(fake);

    form.Click(c.click);

    EXPECT_EQ(ChainButtons(form), c.buttons);
    EXPECT_EQ(fake.journal, c.journal);
    EXPECT_EQ(fake.elapsedMilliseconds, c.waited);
    EXPECT_TRUE(form.BitBtn5.Enabled() && form.BitBtn6.Enabled());
}

INSTANTIATE_TEST_SUITE_P(ServerSteps, ChainTest, testing::ValuesIn(chainCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ServerSteps, StepThreeSendsTheSameStringsAgainAfterAFailure) {
    FakePlatform fake;
    TForm1 form(fake.Components());
    form.Click("BitBtn2");
    form.Click("BitBtn3");
    fake.databaseError = "Cannot open backup device";
    fake.journal.clear();
    form.Click("BitBtn4");
    // A failed restore, clicked again, must journal exactly the same lines, and the backup path
    // shown in Edit9 stays as it was.
    const auto first = fake.journal;
    fake.journal.clear();
    form.Click("BitBtn4");
    EXPECT_EQ(fake.journal, first);
    EXPECT_EQ(form.Edit9.Caption(), "D:\\setup\\zabo.bak");
}

TEST(ServerSteps, ButtonsAreSetBeforeTheWaitAndTheConfiguration) {
    FakePlatform fake;
    TForm1 form(fake.Components());
    std::vector<std::string> seen;
    // Each box is noted with the button states as it shows: all four off during the boxes of steps
    // one and two, step three still on during its success boxes, and the final state already set
    // when the configuration error appears.
    fake.onBox = [&](const std::string& box) { seen.push_back(box + " " + ChainButtons(form)); };
    form.Click("BitBtn2");
    form.Click("BitBtn3");
    fake.profileWritable = false;
    form.Click("BitBtn4");
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "message 第一步成功完成！ ----", "message 第二步成功完成！ ----",
                        "message 第三步成功完成！ --+-", "message 现在您可以安装客户端了！ --+-",
                        "error Unable to write to D:\\setup\\hjpz.ini. ---+"}));
}

TEST(ServerSteps, LauncherAtADriveRootNamesTheBackupWithADoubledSeparator) {
    FakePlatform fake;
    // The launcher sits directly under E:\, so its folder already ends in a separator and the
    // backup path gains a second one, while the ini path keeps a single one.
    fake.exeName = "E:\\launcher.exe";
    TForm1 form(fake.Components());
    form.Click("BitBtn2");
    form.Click("BitBtn3");
    fake.journal.clear();
    form.Click("BitBtn4");
    EXPECT_EQ(form.Edit9.Caption(), "E:\\\\zabo.bak");
    // Index 3 is the first ini edit, after the restore line and the two success boxes.
    EXPECT_EQ(fake.journal.at(3), "ini delete E:\\hjpz.ini [服务器ip] ip");
}

} // namespace
