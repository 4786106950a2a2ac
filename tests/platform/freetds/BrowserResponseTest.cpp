/*
 * Tests the browser message helpers: InstanceRequest builds a request, ParseResponse turns a
 * response datagram into a list of ServerInstance records or into nothing, and FindInstance picks
 * one record by name. Response() puts the response header in front of the instance data, so each
 * case controls the bytes exactly.
 */
#include "platform/freetds/BrowserResponse.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::freetds;

std::string Response(const std::string& data) {
    // The header is 0x05 followed by the data length in two bytes, low byte first: 28 bytes of
    // data give 05 1C 00.
    std::string datagram{'\x05', static_cast<char>(data.size() & 0xff),
                         static_cast<char>(data.size() >> 8)};
    return datagram + data;
}

TEST(BrowserResponse, RequestIsTypeNameAndNul) {
    EXPECT_EQ(InstanceRequest("home"), std::string("\x04home\0", 6));
}

TEST(BrowserResponse, ListsEveryInstanceWithItsTcpPort) {
    const std::string data =
        "ServerName;PC;InstanceName;MSSQLSERVER;IsClustered;No;Version;8.00.194;tcp;1433;np;"
        "\\\\PC\\pipe\\sql\\query;;"
        "ServerName;PC;InstanceName;HOME;IsClustered;No;Version;8.00.194;np;\\\\PC\\pipe\\MSSQL$"
        "HOME\\sql\\query;tcp;50123;;"
        "ServerName;PC;InstanceName;PIPES;IsClustered;No;Version;8.00.194;;";
    // The tcp field is found whether it comes before or after np, and an instance that has only np
    // gets no port.
    const auto instances = ParseResponse(Response(data));
    ASSERT_TRUE(instances);
    ASSERT_EQ(instances->size(), 3u);

    const ServerInstance* home = FindInstance(*instances, "home");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->serverName, "PC");
    EXPECT_EQ(home->tcpPort, 50123);
    // FindInstance ignores case, and an unknown name yields nullptr.
    EXPECT_EQ(FindInstance(*instances, "mssqlserver")->tcpPort, 1433);
    EXPECT_FALSE(FindInstance(*instances, "PIPES")->tcpPort);
    EXPECT_EQ(FindInstance(*instances, "other"), nullptr);
}

TEST(BrowserResponse, ReadsOnlyTheDeclaredLength) {
    const std::string data = "InstanceName;home;tcp;1500;;";
    // Bytes past the declared length are ignored, so "late" is not listed.
    const auto instances = ParseResponse(Response(data) + "InstanceName;late;tcp;1;;");
    ASSERT_TRUE(instances);
    ASSERT_EQ(instances->size(), 1u);
    EXPECT_EQ(instances->front().tcpPort, 1500);
}

TEST(BrowserResponse, RejectsWhatIsNotAnAnswer) {
    const std::string data = "InstanceName;home;tcp;1500;;";
    EXPECT_FALSE(ParseResponse(""));
    // Two bytes cannot hold the three-byte header, a request starts with 0x04 instead of 0x05, and
    // the 10-byte cut keeps only 7 of the 28 declared data bytes.
    EXPECT_FALSE(ParseResponse("\x05\x01"));
    EXPECT_FALSE(ParseResponse(InstanceRequest("home")));
    EXPECT_FALSE(ParseResponse(Response(data).substr(0, 10))); // shorter than declared
}

TEST(BrowserResponse, PortThatIsNoPortCountsAsNoTcp) {
    // An empty port, zero, a value above 65535 and non-digits still parse, but they leave tcpPort
    // empty.
    for (const char* port : {"", "0", "65536", "12ab"}) {
        const auto instances =
            ParseResponse(Response(std::string("InstanceName;home;tcp;") + port + ";;"));
        ASSERT_TRUE(instances) << port;
        EXPECT_FALSE(instances->front().tcpPort) << port;
    }
}

} // namespace
