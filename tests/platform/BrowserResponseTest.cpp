/*
 * Checks the request and the reply of the database server's browser service. InstanceRequest
 * builds the datagram that asks about one named instance. ParseResponse reads a reply, built here
 * by the test helper BrowserResponse around semicolon-separated text, into a list of instances
 * that FindInstance searches by name. Anything that is not a complete reply gives an empty result.
 */
#include "platform/rules/network/BrowserResponse.h"

#include "tests/support/BrowserDatagram.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;
using testing_support::BrowserResponse;

TEST(BrowserResponse, RequestIsTypeNameAndNul) {
    // The request is the byte 4, then the instance name as given, then a closing NUL: six bytes
    // for "home". The explicit length keeps the NUL inside the std::string.
    EXPECT_EQ(InstanceRequest("home"), std::string("\x04home\0", 6));
}

TEST(BrowserResponse, ListsEveryInstanceWithItsTcpPort) {
    const std::string data =
        "ServerName;PC;InstanceName;MSSQLSERVER;IsClustered;No;Version;8.00.194;tcp;1433;np;"
        "\\\\PC\\pipe\\sql\\query;;"
        "ServerName;PC;InstanceName;HOME;IsClustered;No;Version;8.00.194;np;\\\\PC\\pipe\\MSSQL$"
        "HOME\\sql\\query;tcp;50123;;"
        "ServerName;PC;InstanceName;PIPES;IsClustered;No;Version;8.00.194;;";
    const auto instances = ParseResponse(BrowserResponse(data));
    ASSERT_TRUE(instances);
    ASSERT_EQ(instances->size(), 3u);

    // Names match whatever their case: "home" finds the instance written HOME, and "mssqlserver"
    // finds the one written MSSQLSERVER.
    const ServerInstance* home = FindInstance(*instances, "home");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->serverName, "PC");
    EXPECT_EQ(home->tcpPort, 50123);
    EXPECT_EQ(FindInstance(*instances, "mssqlserver")->tcpPort, 1433);
    // The PIPES entry lists no tcp key, so its port is left empty rather than set to zero.
    EXPECT_FALSE(FindInstance(*instances, "PIPES")->tcpPort);
    EXPECT_EQ(FindInstance(*instances, "other"), nullptr);
}

TEST(BrowserResponse, ReadsOnlyTheDeclaredLength) {
    const std::string data = "InstanceName;home;tcp;1500;;";
    // Bytes past the declared length, here a second instance, are ignored.
    const auto instances = ParseResponse(BrowserResponse(data) + "InstanceName;late;tcp;1;;");
    ASSERT_TRUE(instances);
    ASSERT_EQ(instances->size(), 1u);
    EXPECT_EQ(instances->front().tcpPort, 1500);
}

// A computer with many instances answers with more than 255 bytes: the length takes two.
TEST(BrowserResponse, ReadsAnAnswerLongerThanOneLengthByteCounts) {
    // Each entry is 42 or 43 bytes, so twelve of them make 507 bytes, more than one length byte
    // can count.
    std::string data;
    for (int i = 1; i <= 12; ++i)
        data += "ServerName;PC;InstanceName;SQL" + std::to_string(i) + ";tcp;" +
                std::to_string(50000 + i) + ";;";
    ASSERT_GT(data.size(), 255u);
    const auto instances = ParseResponse(BrowserResponse(data));
    ASSERT_TRUE(instances);
    ASSERT_EQ(instances->size(), 12u);
    EXPECT_EQ(FindInstance(*instances, "sql12")->tcpPort, 50012);
}

TEST(BrowserResponse, RejectsWhatIsNotAnAnswer) {
    const std::string data = "InstanceName;home;tcp;1500;;";
    EXPECT_FALSE(ParseResponse(""));
    EXPECT_FALSE(ParseResponse("\x05\x01"));
    // A request for an instance is refused when read as a reply.
    EXPECT_FALSE(ParseResponse(InstanceRequest("home")));
    EXPECT_FALSE(ParseResponse(BrowserResponse(data).substr(0, 10))); // shorter than declared
}

TEST(BrowserResponse, PortThatIsNoPortCountsAsNoTcp) {
    // An empty port, zero, one above 65535, and digits followed by letters each still give the
    // instance, only without a TCP port.
    for (const char* port : {"", "0", "65536", "12ab"}) {
        const auto instances =
            ParseResponse(BrowserResponse(std::string("InstanceName;home;tcp;") + port + ";;"));
        ASSERT_TRUE(instances) << port;
        EXPECT_FALSE(instances->front().tcpPort) << port;
    }
}

} // namespace
