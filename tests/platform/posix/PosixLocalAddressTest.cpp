#include "platform/posix/PosixLocalAddress.h"

#include "platform/rules/Exception.h"
#include "tests/support/EnvironmentVariable.h"
#include "tests/support/HostsFile.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using testing_support::EnvironmentVariable;

std::string ErrorOf(const std::string& computerName) {
    EnvironmentVariable name("COMPUTERNAME", computerName);
    try {
        platform::PosixLocalAddress().LocalIP();
    } catch (const platform::Exception& error) {
        return error.what();
    }
    return "no error";
}

TEST(PosixLocalAddress, GivesTheFirstIpv4AddressOfTheComputerName) {
    if (!testing_support::HostsFileMapsToLoopback("localhost"))
        GTEST_SKIP() << "localhost is not in /etc/hosts: resolving it could ask a DNS server";
    EnvironmentVariable name("COMPUTERNAME", "localhost");
    EXPECT_EQ(platform::PosixLocalAddress().LocalIP(), "127.0.0.1");
}

TEST(PosixLocalAddress, UnresolvableNameRaisesWithTheName) {
    // A label longer than DNS allows fails in the resolver itself, so no query leaves
    // this computer.
    const std::string name(70, 'x');
    EXPECT_EQ(ErrorOf(name).rfind("无法解析本计算机的名称“" + name + "”：", 0), 0u)
        << ErrorOf(name);
}

TEST(PosixLocalAddress, NameWithOnlyIpv6AddressesRaises) {
    EXPECT_EQ(ErrorOf("::1"), "本计算机的名称“::1”解析不出 IPv4 地址");
}

// On the private hosts that tests/CMakeLists.txt makes, each known by its host name: this
// computer's name yields an address of this computer or an error naming what it resolves to,
// never another computer's address, the wildcard or what digits alone read as.
TEST(PosixLocalAddressOnAPrivateHost, GivesOnlyAnAddressOfThisComputer) {
    const char* privateHost = std::getenv("LAUNCHER_PRIVATE_HOST");
    if (privateHost == nullptr || std::string(privateHost) != "1")
        GTEST_SKIP() << "runs on the private hosts that ctest makes for it";
    struct Case {
        const char* hostName;
        const char* outcome;
    };
    const Case cases[] = {
        {"stalebox",
         "无法解析本计算机的名称“STALEBOX”：stalebox: 192.0.2.7, no address of this computer"},
        {"wildbox",
         "无法解析本计算机的名称“WILDBOX”：wildbox: 0.0.0.0, no address of this computer"},
        {"12345", "无法解析本计算机的名称“12345”：12345: digits alone, read as an address"},
        {"setupbox.example.org", "127.0.1.1"},
        {"setupbox.example.org.", "127.0.1.1"},
    };
    std::array<char, 256> host{};
    ASSERT_EQ(::gethostname(host.data(), host.size() - 1), 0);
    const auto found = std::find_if(std::begin(cases), std::end(cases), [&](const Case& c) {
        return std::string(c.hostName) == host.data();
    });
    ASSERT_NE(found, std::end(cases)) << "no case for the host " << host.data();
    EnvironmentVariable nameOfTheHost("COMPUTERNAME", "");
    std::string outcome;
    try {
        outcome = platform::PosixLocalAddress().LocalIP();
    } catch (const platform::Exception& error) {
        outcome = error.what();
    }
    EXPECT_EQ(outcome, found->outcome);
}

} // namespace
