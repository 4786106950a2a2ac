#include "platform/freetds/BrowserLookup.h"

#include "platform/rules/Exception.h"
#include "platform/rules/network/BrowserResponse.h"
#include "tests/support/BrowserDatagram.h"
#include "tests/support/HostsFile.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using platform::freetds::LookupInstance;
using testing_support::BrowserResponse;

// A browser on 127.0.0.1:1434 that answers the n-th request it receives with the n-th
// list of datagrams (an empty list: no answer).
class ScriptedBrowser {
public:
    // Binding fails while another socket holds the port, so only one ScriptedBrowser can exist at
    // a time.
    explicit ScriptedBrowser(std::vector<std::vector<std::string>> answers)
        : m_socket(::socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(platform::browserPort);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot bind 127.0.0.1:1434");
        // The 5 s receive timeout ends the thread when a lookup sends fewer requests than the
        // script expects: recvfrom then returns -1, which the check below treats as the end.
        timeval timeout{5, 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        m_thread = std::thread([this, answers = std::move(answers)] {
            for (const auto& datagrams : answers) {
                char request[512];
                sockaddr_in client{};
                socklen_t size = sizeof client;
                const ssize_t got = ::recvfrom(m_socket, request, sizeof request, 0,
                                               reinterpret_cast<sockaddr*>(&client), &size);
                if (got <= 0) // after shutdown, reads give 0
                    return;
                // A request is recorded before it is answered, so it counts even when its list of
                // datagrams is empty.
                m_requests.emplace_back(request, static_cast<std::size_t>(got));
                for (const auto& datagram : datagrams)
                    ::sendto(m_socket, datagram.data(), datagram.size(), 0,
                             reinterpret_cast<sockaddr*>(&client), size);
            }
        });
    }
    ~ScriptedBrowser() {
        // The socket is closed only after the thread has been joined, so the thread never receives
        // on a closed descriptor.
        Stop();
        ::close(m_socket);
    }
    // Stops answering; the requests received until then.
    const std::vector<std::string>& Requests() {
        // Joining first means m_requests is read only after the thread has stopped appending to
        // it.
        Stop();
        return m_requests;
    }

private:
    void Stop() {
        // A joined thread is no longer joinable, so calling Stop again does nothing; this lets the
        // destructor run after Requests().
        if (!m_thread.joinable())
            return;
        ::shutdown(m_socket, SHUT_RDWR); // wakes the thread's receive
        m_thread.join();
    }

    int m_socket;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

std::string LookupError(std::vector<std::vector<std::string>> answers) {
    ScriptedBrowser browser(std::move(answers));
    try {
        LookupInstance("127.0.0.1", "home", std::chrono::steady_clock::now() + 15s);
    } catch (const platform::Exception& error) {
        return error.what();
    }
    return "no error";
}

TEST(BrowserLookup, TakesThePortOfTheNamedInstance) {
    if (!testing_support::HostsFileMapsToLoopback("localhost"))
        GTEST_SKIP() << "localhost is not in /etc/hosts: resolving it could ask a DNS server";
    ScriptedBrowser browser(
        {{BrowserResponse("InstanceName;OTHER;tcp;1;;InstanceName;HOME;tcp;4321;;")}});
    const auto endpoint =
        LookupInstance("localhost", "home", std::chrono::steady_clock::now() + 15s);
    EXPECT_EQ(endpoint.address, "127.0.0.1");
    EXPECT_EQ(endpoint.port, 4321);
    // The request is the byte 0x04, the instance name as given and a NUL: 6 bytes for home.
    EXPECT_EQ(browser.Requests().front(), std::string("\x04home\0", 6));
}

TEST(BrowserLookup, SkipsNoiseAndAsksAgainWhenNoAnswerCame) {
    // The first request gets silence, so the lookup sends a second one; its answer follows a
    // datagram that is not a browser response, and the lookup passes over it.
    ScriptedBrowser browser({{}, {"noise", BrowserResponse("InstanceName;home;tcp;4321;;")}});
    const auto endpoint =
        LookupInstance("127.0.0.1", "home", std::chrono::steady_clock::now() + 15s);
    EXPECT_EQ(endpoint.port, 4321);
    EXPECT_EQ(browser.Requests().size(), 2u);
}

TEST(BrowserLookup, SaysWhyAnAnswerGivesNoPort) {
    EXPECT_EQ(LookupError({{BrowserResponse("InstanceName;other;tcp;4321;;")}}),
              "“127.0.0.1”上的 SQL Server Browser 没有实例“home”");
    EXPECT_EQ(LookupError({{BrowserResponse("InstanceName;home;np;\\\\pipe;;")}}),
              "“127.0.0.1”上的实例“home”不接受 TCP 连接");
}

TEST(BrowserLookup, AsksNoMoreOnceTheDeadlineHasPassed) {
    // With a 500 ms deadline the lookup sends one request, gets no answer and throws without
    // asking again, although the script would take two more requests.
    ScriptedBrowser browser({{}, {}, {}});
    EXPECT_THROW(LookupInstance("127.0.0.1", "home", std::chrono::steady_clock::now() + 500ms),
                 platform::Exception);
    EXPECT_EQ(browser.Requests().size(), 1u);
}

} // namespace
