// The Windows engine under Wine, reached from this program as the host's clients reach it:
// through its browser, and through FreeTDS's driver (Wine's odbc32 hands the calls to the
// host's). Its browser takes any free port, so that the test runs beside engines holding UDP
// 1434. Wine's sockets live in the wineserver's network namespace, which must be the one
// this test runs in.
#include "platform/Sockets.h"
#include "platform/rules/network/BrowserResponse.h"
#include "tests/support/windows/WalkChecks.h"
#include "tests/support/windows/Walker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <regex>
#include <span>
#include <string_view>

namespace fs = std::filesystem;
using namespace walk;

namespace {

std::wstring CommandLine(const std::vector<std::wstring>& arguments) {
    std::wstring line = L"\"" + HostPath(TDSENGINE_EXE) + L"\"";
    for (const std::wstring& argument : arguments)
        line += L" \"" + argument + L"\""; // none holds a quote or ends in a backslash
    return line;
}

// The instances the browser lists in its answer to a request for "home", as the launcher's
// connection check asks it; nothing when no answer came within 5 s.
std::optional<std::vector<platform::ServerInstance>> AskBrowser(std::uint16_t port) {
    const platform::OwnedSocket browser(
        platform::StartConnecting("127.0.0.1", port, platform::SocketKind::Datagram));
    const std::string request = platform::InstanceRequest("home");
    std::array<std::uint8_t, 65536> datagram{};
    if (!platform::SendAll(
            browser.Get(),
            std::span(reinterpret_cast<const std::uint8_t*>(request.data()), request.size())) ||
        !platform::WaitFor(browser.Get(), platform::Readiness::Readable, 5000))
        return std::nullopt;
    const std::ptrdiff_t size = platform::Receive(browser.Get(), datagram);
    if (size <= 0)
        return std::nullopt;
    return platform::ParseResponse(
        std::string_view(reinterpret_cast<const char*>(datagram.data()), size));
}

class WindowsEngine : public testing::Test {
protected:
    // Started in a folder of its own, on loopback, on any free ports; stopped by the test's end.
    void SetUp() override {
        fs::create_directories(work.Path() / "data");
        engine = StartProcess(
            CommandLine({L"--instance", L"home", L"--login", L"sa", L"--password", L"tulip",
                         L"--data", L"data", L"--listen", L"127.0.0.1", L"--port", L"0",
                         L"--browser-port", L"0", L"--port-file", L"port"}),
            work.Path().wstring(), (work.Path() / "output").wstring());
        ASSERT_TRUE(engine.Valid());
        // It says where it listens once it does.
        const std::regex listening(" on 127\\.0\\.0\\.1 tcp ([0-9]+), browser udp ([0-9]+)");
        std::smatch found;
        ASSERT_TRUE(WaitUntil(
            [&] {
                said = ReadBytes(work.Path() / "output");
                return std::regex_search(said, found, listening) ||
                       ::WaitForSingleObject(engine.Get(), 0) == WAIT_OBJECT_0;
            },
            30s, 100ms));
        ASSERT_FALSE(found.empty()) << "the engine did not start: " << said;
        port = found[1];
        browserPort = static_cast<std::uint16_t>(std::stoul(found[2]));
    }
    void TearDown() override {
        ::TerminateProcess(engine.Get(), 0);
        ::WaitForSingleObject(engine.Get(), 10000);
    }

    // Another run of the engine's program to its end in the same folder: its exit code, what
    // it said.
    std::pair<std::optional<DWORD>, std::string>
    Another(const std::vector<std::wstring>& arguments) {
        const fs::path output = work.Path() / "another";
        const auto code =
            RunToEnd(CommandLine(arguments), work.Path().wstring(), 30000, output.wstring());
        return {code, ReadBytes(output)};
    }

    TempFolder work;
    platform::win32::Handle engine{nullptr};
    std::string said;
    std::string port;
    std::uint16_t browserPort = 0;
};

TEST_F(WindowsEngine, RestoresABackupItMadeForTheHostsClient) {
    // Blanks and Chinese in the backup's folder: the engine's arguments and the restore's
    // path must reach Windows whole. Relative names are Windows paths in its current folder.
    const fs::path folder = work.Path() / L"安装 目录";
    fs::create_directories(folder);
    fs::copy_file(HostPath(ZABO_CONTENT), work.Path() / "content.txt");
    const auto [made, told] = Another({L"--make-backup", L"安装 目录\\zabo.bak", L"--database",
                                       L"zabo", L"--content", L"content.txt"});
    ASSERT_EQ(made, 0u) << told;
    ASSERT_GT(fs::file_size(folder / "zabo.bak"), 0u);

    // The browser's answer to a request for the instance names its TCP port.
    const auto answer = AskBrowser(browserPort);
    ASSERT_TRUE(answer.has_value()) << "no browser answer on UDP " << browserPort;
    ASSERT_EQ(answer->size(), 1u);
    EXPECT_EQ(answer->front().instanceName, "home");
    EXPECT_EQ(answer->front().tcpPort, static_cast<std::uint16_t>(std::stoul(port)));

    const std::wstring server = L"127.0.0.1," + Widen(port);
    const SqlResult restored = RunSql(server, L"RESTORE DATABASE zabo FROM DISK = '" +
                                                  (folder / "zabo.bak").wstring() + L"'");
    EXPECT_TRUE(restored.ran) << testing::PrintToString(restored.messages);
    EXPECT_TRUE(std::any_of(restored.messages.begin(), restored.messages.end(), [](auto& text) {
        return text.find("RESTORE DATABASE successfully processed") != std::string::npos;
    })) << testing::PrintToString(restored.messages);
    const std::vector<std::string> listed = RunSql(server, L"SELECT name FROM sys.databases").rows;
    EXPECT_NE(std::find(listed.begin(), listed.end(), "zabo"), listed.end())
        << testing::PrintToString(listed);
}

// What a second engine is refused, and the words it says so in.
struct Refusal {
    const char* name;
    std::vector<std::wstring> arguments; // after the login's; "PORT" is the running one's
    const char* said;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class WindowsEngineRefuses : public WindowsEngine, public testing::WithParamInterface<Refusal> {};

TEST_P(WindowsEngineRefuses, ASecondEngineSayingWhy) {
    std::vector<std::wstring> arguments = GetParam().arguments;
    std::string expected = GetParam().said;
    for (std::wstring& argument : arguments)
        if (argument == L"PORT")
            argument = Widen(port);
    if (const auto at = expected.find("PORT"); at != std::string::npos)
        expected.replace(at, 4, port);
    arguments.insert(arguments.begin(), {L"--login", L"sa", L"--password", L"tulip"});
    const auto [code, told] = Another(arguments);
    ASSERT_TRUE(code.has_value());
    EXPECT_NE(*code, 0u);
    EXPECT_NE(told.find(expected), std::string::npos) << told;
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsEngineRefuses,
                         testing::Values(
                             // The two would overwrite each other's databases.
                             Refusal{"OnTheSameData",
                                     {L"--instance", L"home", L"--data", L"data", L"--listen",
                                      L"127.0.0.1", L"--port", L"0", L"--browser-port", L"0"},
                                     "another engine serves data"},
                             // In the system's words.
                             Refusal{"OnTheSamePort",
                                     {L"--instance", L"home", L"--data", L"data2", L"--listen",
                                      L"127.0.0.1", L"--port", L"PORT", L"--browser-port", L"0"},
                                     "bind 127.0.0.1 port PORT: "},
                             // Built without TLS, it refuses a certificate rather than run without
                             // the encryption asked for.
                             Refusal{"ACertificateItCannotUse",
                                     {L"--instance", L"tls", L"--data", L"data3", L"--listen",
                                      L"127.0.0.1", L"--port", L"0", L"--browser-port", L"0",
                                      L"--certificate", L"engine.pem", L"--key", L"engine.key"},
                                     "cannot use engine.pem: this engine is built without TLS"}),
                         [](const testing::TestParamInfo<Refusal>& refusal) {
                             return refusal.param.name;
                         });

} // namespace
