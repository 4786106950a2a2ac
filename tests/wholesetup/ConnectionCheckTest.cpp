// The check of the connection from a client, over a cable of its own to a second computer:
// the launcher's connection check with this host's own sockets, resolver and profile store,
// against the stand-in engine running on the other computer, or nothing there.
#include "mainwindow/TForm1.h"
#include "platform/posix/CodePage936.h"
#include "platform/posix/PosixProfileStore.h"
#include "platform/qt/QtLiveWork.h"
#include "platform/rules/network/SocketServerProbe.h"
#include "tests/support/EngineProcess.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace fs = std::filesystem;
using testing_support::EngineProcess;
using testing_support::FakePlatform;
using testing_support::TempDir;

namespace {

// Made by tests/wholesetup/CMakeLists.txt: this computer at 10.77.0.5, the server at 10.77.0.9
// on the other end of the cable, its name serverbox in this computer's host file.
class ConnectionCheckOnAPrivateNetwork : public testing::Test {
protected:
    void SetUp() override {
        const char* network = std::getenv("LAUNCHER_PEER_NETWORK");
        if (network == nullptr)
            GTEST_SKIP() << "runs on the private network that ctest makes for it";
        m_network = network;
        fs::create_directories(clientFolder);
        std::FILE* file = std::fopen((clientFolder / "hjpz.ini").c_str(), "wb");
        const std::string text = platform::posix::ToCodePage936(
                                     "[服务器ip]\r\nip=10.77.0.9\r\n\r\n[SQL服务器名称]\r\n服务器名"
                                     "称=SERVERBOX\\HOME\r\n")
                                     .value();
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        fake.copyResult = {platform::CopyOutcome::DestinationExists, {}};
    }

    // The engine on the other computer, its browser on the port the clients ask.
    void StartServer(std::uint16_t browserPort) {
        testing_support::EngineProcessOptions options;
        options.listenAddress = "10.77.0.9";
        options.browserPort = browserPort;
        options.network = m_network;
        m_server = std::make_unique<EngineProcess>(options);
    }

    // The boxes "2、自动环境配置" shows after its own.
    std::vector<std::string> CheckBoxes() {
        platform::Platform& f = fake.Components();
        platform::Platform components{f.application, f.clock,        f.computerName, f.database,
                                      f.files,       f.localAddress, f.boxes,        f.processes,
                                      profiles,      f.shell,        f.adapters,     f.firewall,
                                      probe};
        TForm1 form(components);
        form.Click("BitBtn6");
        const auto done =
            std::find(fake.journal.begin(), fake.journal.end(), "message 已完成客户端安装！");
        EXPECT_NE(done, fake.journal.end());
        return {done + 1, fake.journal.end()};
    }

    TempDir temp;
    fs::path driveC = temp / "drive_c";
    fs::path clientFolder = driveC / "Program Files/蔚檀";
    FakePlatform fake;
    platform::PosixProfileStore profiles{platform::DriveMap{driveC.string()}};
    platform::QtLiveWork live;
    platform::SocketServerProbe probe{live};

private:
    fs::path m_network;
    std::unique_ptr<EngineProcess> m_server;
};

const std::string cannotReach =
    "message 无法从本计算机连接数据库服务器“SERVERBOX\\HOME”（10.77.0.9）：";

TEST_F(ConnectionCheckOnAPrivateNetwork, PassesAgainstTheRunningEngine) {
    StartServer(1434);
    EXPECT_EQ(CheckBoxes(), std::vector<std::string>{});
}

// A datagram to a port nothing listens on is refused, and the check says so at once.
void ExpectRefusedAtTheBrowser(const std::vector<std::string>& boxes) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind(cannotReach +
                                 "服务器上的 SQL Server Browser（UDP 1434）没有回答实例“HOME”"
                                 "（Connection refused）。",
                             0),
              0u)
        << boxes[0];
}

TEST_F(ConnectionCheckOnAPrivateNetwork, StopsAtTheBrowserWhereNothingListens) {
    ExpectRefusedAtTheBrowser(CheckBoxes());
}

// The engine serves, but its browser is not on the port the clients ask.
TEST_F(ConnectionCheckOnAPrivateNetwork, StopsAtTheBrowserWhereItsPortIsClosed) {
    StartServer(1435);
    ExpectRefusedAtTheBrowser(CheckBoxes());
}

// The other end of the cable is down: nothing answers, not even a refusal.
TEST_F(ConnectionCheckOnAPrivateNetwork, StopsAtTheBrowserWhenTheServerIsSwitchedOff) {
    const std::vector<std::string> boxes = CheckBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind(
                  cannotReach + "服务器上的 SQL Server Browser（UDP 1434）没有回答实例“HOME”", 0),
              0u)
        << boxes[0];
    EXPECT_NE(boxes[0].find("服务器没有开机"), std::string::npos);
}

} // namespace
