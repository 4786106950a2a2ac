// The whole setup under Wine, from the Windows zip as handed out: the shipped launcher.exe with
// its real waits, clicked through by a second program in a fresh Wine prefix on an X server of
// its own, on the private host of tests/support/on-private-host.sh named "localhost"
// (loopback only). ODBCSYSINI names FreeTDS's driver as "SQL Server" for Wine's odbc32.
#include "tests/support/windows/WalkChecks.h"
#include "tests/support/windows/Walker.h"

#include <winsock2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>

namespace fs = std::filesystem;
using namespace walk;

namespace {

const std::string atStart = "   buttons: 第一步 on, 第二步 off, 第三步 off, 1、安装客户端 on, "
                            "2、自动环境配置 on, 退    出 on";
const std::wstring clientFolder = L"C:\\Program Files\\蔚檀";
const std::string boxCaption = "(" + std::string(title) + "): ";

// Each walk runs on a private host of its own: a second walk in the same prefix would find
// the first one's engine, client and log.
class WindowsWalk : public testing::Test {
protected:
    void SetUp() override {
        char host[256] = {};
        if (::GetEnvironmentVariableA("LAUNCHER_PRIVATE_HOST", host, sizeof host) == 0 ||
            std::string(host) != "1")
            GTEST_SKIP() << "walks run on the private host of on-private-host.sh";
    }

    // The zip's one folder, copied to the place given.
    static fs::path Unpacked(const char* unpacked, const std::wstring& place) {
        const fs::path folder = OnlyFolderWithTheLauncher(HostPath(unpacked));
        if (folder.empty())
            ADD_FAILURE() << "no one folder with launcher.exe in " << unpacked;
        else
            fs::copy(folder, place, fs::copy_options::recursive);
        return place;
    }

    Transcript out;
};

struct Zip {
    const char* name;
    const char* unpacked;
};

void PrintTo(const Zip& zip, std::ostream* out) {
    *out << zip.name;
}

// A socket of the test's own, closed at the end of its scope.
struct BrowserSocket {
    SOCKET socket;
    ~BrowserSocket() {
        if (socket != INVALID_SOCKET)
            ::closesocket(socket);
    }
};

class WindowsWholeSetup : public WindowsWalk, public testing::WithParamInterface<Zip> {
protected:
    // Whether the browser still answers a request for the instance on UDP 1434.
    static bool BrowserAnswers();
};

bool WindowsWholeSetup::BrowserAnswers() {
    WSADATA data{};
    ::WSAStartup(MAKEWORD(2, 2), &data);
    bool answered = false;
    {
        const BrowserSocket browser{::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP)};
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = ::htons(1434);
        to.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
        const char request[] = "\x04home";
        ::sendto(browser.socket, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof to);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(browser.socket, &readable);
        timeval limit{2, 0};
        char answer[1024];
        // Nothing within the time, or a refusal, is no answer.
        answered = ::select(0, &readable, nullptr, nullptr, &limit) == 1 &&
                   ::recv(browser.socket, answer, sizeof answer, 0) > 0;
    }
    ::WSACleanup();
    return answered;
}

// The private host's name resolves to loopback alone, which step three records and then says
// no other computer can reach; its only adapter is the loopback one, which the box leaves out.
// The firewall, Wine's stub, opens nothing and says nothing. The configuration step's check of
// the connection reaches the engine on loopback and passes without a box.
const std::string loopbackBox =
    "服务器地址 127.0.0.1 已记录到“hjpz.ini”，但请注意：\\n\\n· "
    "这是本机的回环地址，其他计算机无法通过它连接到服务器：请检查本计算机的 hosts "
    "文件，让计算机名称对应网卡的地址。";

TEST_P(WindowsWholeSetup, WalksItThrough) {
    const fs::path dist = Unpacked(GetParam().unpacked, L"C:\\演示 it's 安装目录");
    ASSERT_FALSE(HasFailure());
    // The configuration as shipped: code page 936 with CRLF line ends.
    ASSERT_EQ(ReadBytes(dist / "hjpz.ini"),
              CodePage936("; 蔚檀客户端配置\r\n[服务器ip]\r\nip=192.168.0.1\r\n端口=1433\r\n\r\n["
                          "ip]\r\nip=192.168.0.1\r\n\r\n[SQL服务器名称]\r\n服务器名称="
                          "SERVER\\HOME\r\n\r\n[数据库]\r\n名称=zabo\r\n"));

    Walker walker(out);
    const WholeSetupSeen seen = WalkWholeSetup(walker, dist.wstring(), clientFolder);
    ASSERT_EQ(seen.failure, "");
    const std::string serverOff = "第一步 off, 第二步 off, 第三步 off";
    const std::string clients = "1、安装客户端 on, 2、自动环境配置 on";
    const std::string done = "   buttons: " + serverOff + ", " + clients + ", 退    出 on";
    const std::string message = "   message box " + boxCaption;
    EXPECT_TRUE(
        LinesMatch(out.Lines(),
                   {atStart,
                    "-> 第一步",
                    "   buttons: " + serverOff + ", " + clients + ", 退    出 off",
                    message + "第一步成功完成！",
                    "   done after * s",
                    "   buttons: 第一步 off, 第二步 on, 第三步 off, " + clients + ", 退    出 off",
                    "-> 第二步",
                    "   buttons: " + serverOff + ", " + clients + ", 退    出 off",
                    message + "第二步成功完成！",
                    "   done after * s",
                    "   buttons: 第一步 off, 第二步 off, 第三步 on, " + clients + ", 退    出 off",
                    "-> 第三步",
                    "   buttons: 第一步 off, 第二步 off, 第三步 on, " + clients + ", 退    出 off",
                    message + "第三步成功完成！",
                    message + "现在您可以安装客户端了！",
                    message + loopbackBox,
                    "   done after * s",
                    done,
                    "-> 1、安装客户端",
                    done,
                    message + "完成'1、安装客户端'后，请运行'2、自动环境配置！'",
                    "   done after * s",
                    done,
                    "-> 2、自动环境配置",
                    done,
                    message + "已完成客户端安装！",
                    "   done after * s",
                    done,
                    "-> 退    出",
                    "   the launcher ended with 0"}));
    // The real waits: the steps' boxes come no sooner.
    ASSERT_GE(seen.steps.size(), 2u);
    EXPECT_GE(seen.steps[0].took, 90s);
    EXPECT_GE(seen.steps[1].took, 30s);

    // This computer's address and name, in code page 936; the rest as shipped, the section ip
    // gone. The client has the same.
    EXPECT_EQ(ReadBytes(dist / "hjpz.ini"),
              CodePage936("; 蔚檀客户端配置\r\n[服务器ip]\r\n端口=1433\r\nip=127.0.0.1\r\n\r\n["
                          "SQL服务器名称]\r\n服务器名称=LOCALHOST\\HOME\r\n\r\n[数据库]\r\n名称="
                          "zabo\r\n"));
    EXPECT_EQ(ReadBytes(fs::path(clientFolder) / "hjpz.ini"), ReadBytes(dist / "hjpz.ini"));

    // The walk's log in the temporary folder: UTF-8 after a byte-order mark, every line
    // stamped to the millisecond, each event of the walk there, the password nowhere.
    std::vector<fs::path> logs;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
        const std::string name = Narrow(entry.path().filename().wstring());
        if (name.rfind(std::string(title) + " ", 0) == 0 && entry.path().extension() == ".log")
            logs.push_back(entry.path());
    }
    ASSERT_EQ(logs.size(), 1u);
    const std::string log = ReadBytes(logs.front());
    ASSERT_EQ(log.substr(0, 3), "\xef\xbb\xbf");
    const std::regex stamp("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} ");
    std::istringstream lines(log.substr(3));
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(std::regex_search(line, stamp)) << line;
    for (const char* event :
         {"command line “MSSQL.exe”: started", "Wait of 90000 ms begins", "Wait of 90000 ms ended",
          "start.bat”: started", "Wait of 30000 ms ended",
          "Database command: statement  RESTORE DATABASE zabo FROM disk = ",
          "Database command done", "This computer's address: 127.0.0.1",
          "[服务器ip] ip before: (none); after: ip=127.0.0.1",
          "to c:\\Program Files\\蔚檀\\hjpz.ini: copied", "Box: 已完成客户端安装！",
          "Connection check, name “LOCALHOST” to 127.0.0.1: passed"})
        EXPECT_NE(log.find(event), std::string::npos) << "the log lacks " << event << ":\n" << log;
    std::string lower = log;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(lower.find("tulip"), std::string::npos) << "the log holds the password";

    // The help link, in the launcher started again: the shell opens the document it names.
    Transcript help;
    Walker helped(help);
    ASSERT_TRUE(helped.Start(dist.wstring()));
    ASSERT_TRUE(helped.OpenHelp(dist.wstring()));
    EXPECT_EQ(helped.Exit(), 0u);
    std::vector<std::string> helpLines = help.Lines();
    helpLines.erase(helpLines.begin()); // the buttons at the start, checked above
    EXPECT_TRUE(LinesMatch(helpLines, {"-> 怎样设置固定IP地址？", "   the help document opened",
                                       "-> 退    出", "   the launcher ended with 0"}));

    // The instance as a client finds it: by the browser, under this computer's name.
    const std::vector<std::string> databases =
        RunSql(L"LOCALHOST\\home", L"SELECT name FROM sys.databases").rows;
    EXPECT_NE(std::find(databases.begin(), databases.end(), "zabo"), databases.end());

    // stop-engine.bat stops it: asked for the instance, the browser's port answers no more.
    EXPECT_EQ(RunToEnd(L"C:\\windows\\system32\\cmd.exe /c \"" +
                           (dist / "stop-engine.bat").wstring() + L"\"",
                       dist.wstring()),
              0u);
    EXPECT_FALSE(BrowserAnswers()) << "the engine's browser still answers after stop-engine.bat";
}

// The shipped zip, and the same with the launcher entered the way of a Windows without the
// LOAD_LIBRARY_SEARCH flags (every system DLL by its full path).
INSTANTIATE_TEST_SUITE_P(
    Zips, WindowsWholeSetup,
    testing::Values(Zip{"FromTheZipUnderWine", UNPACKED_ZIP},
                    Zip{"FromTheZipWithoutTheSearchFlags", UNPACKED_FULL_PATH_ZIP}),
    [](const testing::TestParamInfo<Zip>& zip) { return std::string(zip.param.name); });

// Unpacked without MSSQL.exe and before the client is installed: step one's program that
// cannot start and the configuration's copy into the missing client folder are error boxes
// that leave the buttons as they were, and nothing is made in the client's place.
TEST_F(WindowsWalk, FailuresLeaveTheButtonsAsTheyWere) {
    const fs::path faulty = Unpacked(UNPACKED_ZIP, L"C:\\缺少 setup");
    ASSERT_FALSE(HasFailure());
    fs::remove(faulty / "MSSQL.exe");

    Walker walker(out);
    ASSERT_TRUE(walker.Start(faulty.wstring()));
    walker.Step("第一步");
    walker.Step("2、自动环境配置");
    walker.Exit();
    const std::string error = "   error box " + boxCaption;
    EXPECT_TRUE(
        LinesMatch(out.Lines(),
                   {atStart, "-> 第一步", atStart, error + "无法启动程序“MSSQL.exe”：*",
                    "   done after * s", atStart, "-> 2、自动环境配置", atStart,
                    error + "无法将“hjpz.ini”复制到“c:\\Program Files\\蔚檀\\hjpz.ini”：*",
                    "   done after * s", atStart, "-> 退    出", "   the launcher ended with 0"}));
    EXPECT_FALSE(fs::exists(clientFolder)) << "the client's folder appeared without its setup";
}

} // namespace
