/*
 * Runs FindingsAbout over a table of recorded addresses and the computer's adapters, each adapter
 * a name, an IPv4 address and a flag that the leased cases set. Each case lists how every expected
 * finding begins, in order, so the count is asserted before prefixes are compared; a fixed address
 * on its only adapter, or beside a second address of that adapter, gives none. The dhcp result
 * must match as well.
 */
#include "server/AddressFindings.h"

#include <gtest/gtest.h>

namespace {

struct FindingsCase {
    const char* name;
    std::string address;
    std::vector<platform::AdapterAddress> adapters;
    std::vector<std::string> beginnings; // how each finding begins
    bool dhcp;
};

// Lets gtest print the case's name rather than its bytes in failure messages.
void PrintTo(const FindingsCase& c, std::ostream* out) {
    *out << c.name;
}

const FindingsCase findingsCases[] = {
    {"FixedOnItsOnlyAdapter", "10.77.0.5", {{"eth0", "10.77.0.5", false}}, {}, false},
    {"Leased", "10.77.0.5", {{"eth0", "10.77.0.5", true}}, {"这个地址是网卡“eth0”从 DHCP"}, true},
    {"Loopback",
     "127.0.1.1",
     {{"eth0", "10.77.0.5", false}},
     {"这是本机的回环地址", "本计算机的网卡有这些 IPv4 地址：“eth0” 10.77.0.5，记录的地址不在其中"},
     false},
    {"LinkLocal",
     "169.254.7.1",
     {{"eth0", "169.254.7.1", false}},
     {"这是自动分配的链路本地地址"},
     false},
    {"OtherAdapters",
     "10.8.0.6",
     {{"eth0", "10.77.0.5", true}, {"tun0", "10.8.0.6", false}, {"virbr0", "192.168.122.1", false}},
     {"本计算机的其他网卡也有 IPv4 地址：“eth0” 10.77.0.5、“virbr0” "
      "192.168.122.1。记录的是网卡“tun0”"},
     false},
    {"SecondAddressOfTheSameAdapter",
     "10.77.0.5",
     {{"eth0", "10.77.0.5", false}, {"eth0", "10.77.0.6", false}},
     {},
     false},
    {"LeasedBesideAnother",
     "10.77.0.5",
     {{"eth0", "10.77.0.5", true}, {"eth1", "10.0.0.2", false}},
     {"这个地址是网卡“eth0”从 DHCP", "本计算机的其他网卡也有 IPv4 地址：“eth1” 10.0.0.2。"},
     true},
};

class FindingsTest : public testing::TestWithParam<FindingsCase> {};

TEST_P(FindingsTest, NameWhatKeepsTheClientsAway) {
    const FindingsCase& c = GetParam();
    const AddressFindings findings = FindingsAbout(c.address, c.adapters);
    ASSERT_EQ(findings.lines.size(), c.beginnings.size());
    for (std::size_t i = 0; i < c.beginnings.size(); ++i)
        EXPECT_EQ(findings.lines[i].rfind(c.beginnings[i], 0), 0u) << findings.lines[i];
    EXPECT_EQ(findings.dhcp, c.dhcp);
}

// Each instance is named after its case, so case names must stay valid, distinct identifiers.
INSTANTIATE_TEST_SUITE_P(AddressFindings, FindingsTest, testing::ValuesIn(findingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
