// The connection check's rungs over Winsock, each run on a thread of Win32LiveWork, against
// this test's own sockets on loopback. No window runs: the thread is simply waited for.
#include "platform/rules/network/SocketServerProbe.h"

#include "platform/Sockets.h"
#include "platform/rules/network/BrowserResponse.h"
#include "platform/rules/network/PreLogin.h"
#include "platform/win32ui/Win32Application.h"
#include "platform/win32ui/Win32LiveWork.h"
#include "tests/support/BrowserDatagram.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <system_error>
#include <thread>

namespace {

using platform::RungResult;
using platform::SocketHandle;
using platform::SocketKind;

// A view over the string's bytes without a copy, valid only while the string lives.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Members are built in declaration order, and each is built from the one before it, so reordering
// them would hand an unbuilt object on.
class SocketServerProbeTest : public ::testing::Test {
protected:
    platform::Win32Application m_application;
    platform::Win32LiveWork m_live{m_application};
    platform::SocketServerProbe m_probe{m_live};
};

// A listener that takes one connection, reads the request and answers with the bytes given.
class OneAnswer {
public:
    // m_port is declared before m_listener, so its zero is set before BindSocket writes the chosen
    // port into it. Declared later, its initializer would overwrite that port. The thread starts
    // only after the listener exists.
    explicit OneAnswer(std::string answer)
        : m_listener(platform::BindSocket("127.0.0.1", 0, SocketKind::Stream, m_port)),
          m_server([this, answer = std::move(answer)] {
              bool noRoom = false;
              // noRoom is not looked at. A failed accept would surface in the calls that follow.
              const SocketHandle client = platform::AcceptConnection(m_listener, noRoom);
              std::array<std::uint8_t, 512> request{};
              // The request is read once, up to 512 bytes, and its content is ignored.
              platform::Receive(client, request);
              platform::SendAll(client, Bytes(answer));
              platform::CloseSocket(client);
          }) {}
    // join blocks until the thread has served one connection, so each OneAnswer must be connected
    // to, or the test hangs here. The listener is closed only after the thread is done with it.
    ~OneAnswer() {
        m_server.join();
        platform::CloseSocket(m_listener);
    }
    std::uint16_t Port() const { return m_port; }

private:
    std::uint16_t m_port = 0;
    SocketHandle m_listener;
    std::thread m_server;
};

TEST_F(SocketServerProbeTest, AskBrowserReadsTheInstancesPortOrSaysWhyNot) {
    std::uint16_t port = 0;
    SocketHandle browser = platform::noSocket;
    try {
        browser =
            platform::BindSocket("127.0.0.1", platform::browserPort, SocketKind::Datagram, port);
    } catch (const std::system_error& error) {
        // The browser port is fixed at 1434, so another listener there skips the test rather than
        // failing it.
        GTEST_SKIP() << "UDP 1434 is another program's on this machine: " << error.what();
    }
    // Answers each request that names an instance, with the instance "home" alone.
    std::thread answering([browser] {
        std::array<std::uint8_t, 512> request{};
        // Exactly two answers, for the "home" and "other" asks. The third ask then finds the
        // thread gone and the socket closed.
        for (int i = 0; i < 2; ++i) {
            platform::PeerAddress from;
            if (platform::ReceiveFrom(browser, request, from) <= 0)
                return;
            // Both asks get the same reply listing only HOME. "home" passes with port 49172 taken
            // from the tcp field, so the name match ignores case. "other" finds no entry and fails
            // with "no such instance".
            platform::SendTo(browser,
                             Bytes(testing_support::BrowserResponse(
                                 "ServerName;SETUP;InstanceName;HOME;IsClustered;No;tcp;49172;;")),
                             from);
        }
    });
    const RungResult found = m_probe.AskBrowser("127.0.0.1", "home");
    const RungResult other = m_probe.AskBrowser("127.0.0.1", "other");
    // The thread is joined before the socket is closed, so it never reads a closed socket.
    answering.join();
    platform::CloseSocket(browser);
    EXPECT_TRUE(found.passed) << found.detail;
    EXPECT_EQ(found.port, 49172);
    EXPECT_FALSE(other.passed);
    EXPECT_EQ(other.detail, "no such instance");

    // Once nothing listens, Windows reports the refusal at once (WSAECONNRESET); Wine lets
    // the rung wait out its deadline. Either way it fails.
    const RungResult refused = m_probe.AskBrowser("127.0.0.1", "home");
    EXPECT_FALSE(refused.passed);
    EXPECT_FALSE(refused.detail.empty());
}

TEST_F(SocketServerProbeTest, ConnectAndPreLoginTellADatabaseServerFromOtherListeners) {
    const std::string serverAnswer = [] {
        std::string answer = platform::prelogin::Request();
        // Only the first byte changes: the rest of the option table is the probe's own request
        // echoed back.
        answer[0] = 0x04; // a tabular result with the same option table, as a server answers
        return answer;
    }();
    const struct {
        const char* what;
        std::string answer;
        bool passed;
        const char* detail;
    } cases[] = {
        {"a database server", serverAnswer, true, ""},
        {"a web server", "HTTP/1.0 400 Bad Request\r\n\r\n", false,
         "not a database server's answer"},
        {"a server that hangs up", "", false, "the connection was closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            OneAnswer server("");
            const RungResult connected = m_probe.Connect("127.0.0.1", server.Port());
            EXPECT_TRUE(connected.passed) << connected.detail;
        }
        // Each OneAnswer takes one connection, so the PreLogin rung needs a fresh server of its
        // own.
        OneAnswer server(c.answer);
        const RungResult answered = m_probe.PreLogin("127.0.0.1", server.Port());
        EXPECT_EQ(answered.passed, c.passed) << answered.detail;
        EXPECT_EQ(answered.detail, c.detail);
    }
}

TEST_F(SocketServerProbeTest, ConnectSaysInTheSystemsWordsThatAClosedPortRefused) {
    std::uint16_t port = 0;
    // Binding port 0 gets a free port, and closing at once leaves nothing listening there, so the
    // connect below is refused.
    platform::CloseSocket(platform::BindSocket("127.0.0.1", 0, SocketKind::Stream, port));
    const RungResult refused = m_probe.Connect("127.0.0.1", port);
    EXPECT_FALSE(refused.passed);
    // 10061 is WSAECONNREFUSED. The detail must carry the code and must not start with "error ",
    // so the system's own wording comes before it.
    EXPECT_NE(refused.detail.find("(10061)"), std::string::npos) << refused.detail;
    EXPECT_NE(refused.detail.rfind("error ", 0), 0u) << refused.detail;
}

TEST_F(SocketServerProbeTest, ResolveFindsTheAddressAmongTheNamesOrListsThem) {
    EXPECT_TRUE(m_probe.Resolve("localhost", "127.0.0.1").passed);
    const RungResult elsewhere = m_probe.Resolve("localhost", "192.168.0.1");
    EXPECT_FALSE(elsewhere.passed);
    EXPECT_NE(elsewhere.detail.find("127.0.0.1"), std::string::npos) << elsewhere.detail;
}

} // namespace
