/*
 * Checks how the launcher finds its own addresses. OwnNamesToTry lists the names to look up.
 * ResolveOwnName resolves them in order, through a given lookup and ownership test. From the first
 * name that yields any held address it keeps only the addresses this computer holds; otherwise it
 * returns a message joining each name's failure.
 */
#include "platform/rules/network/OwnName.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::ResolvedName;

TEST(OwnName, NamesToTryAreTheFullNameItsFirstLabelAndTheComputerNameEachOnce) {
    struct Case {
        const char* hostName;
        const char* computerName;
        std::vector<std::string> names;
    };
    // Names compare without case: "SETUPBOX" repeats the first label "setupbox" and is dropped.
    // "SETUPBOX-LONG-N" differs from the full host name and is kept as written.
    const Case cases[] = {
        {"setupbox.example.org", "SETUPBOX", {"setupbox.example.org", "setupbox"}},
        {"setupbox.example.org.", "SETUPBOX", {"setupbox.example.org.", "setupbox"}},
        {"setupbox-long-name", "SETUPBOX-LONG-N", {"setupbox-long-name", "SETUPBOX-LONG-N"}},
        {"vm", "VM", {"vm"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::OwnNamesToTry(c.hostName, c.computerName), c.names) << c.hostName;
}

// A host file's view of the world: what each name resolves to; this computer holds
// 127.0.0.0/8, ::1 and 10.77.0.5.
ResolvedName Resolve(const std::string& name) {
    static const std::map<std::string, std::vector<std::string>> hosts = {
        {"stale", {"192.0.2.7"}},
        {"wildcard", {"0.0.0.0"}},
        {"mixed", {"192.0.2.7", "10.77.0.5", "::1", "127.0.1.1"}},
        {"debian", {"127.0.1.1"}},
        {"12345", {"0.0.48.57"}},
    };
    const auto found = hosts.find(name);
    if (found == hosts.end())
        return {{}, "Name or service not known"};
    ResolvedName resolved;
    for (const std::string& address : found->second)
        resolved.Add({address, address.find(':') != std::string::npos});
    return resolved;
}

bool Holds(const std::string& address) {
    return address.rfind("127.", 0) == 0 || address == "::1" || address == "10.77.0.5";
}

TEST(OwnName, OnlyAddressesThisComputerHoldsFromTheFirstNameThatGivesAny) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> addresses;
        std::string failure;
    };
    const Case cases[] = {
        {{"mixed"}, {"10.77.0.5", "::1", "127.0.1.1"}, ""},
        {{"full.example.org", "debian"}, {"127.0.1.1"}, ""},
        {{"stale", "debian"}, {"127.0.1.1"}, ""},
        {{"stale"}, {}, "stale: 192.0.2.7, no address of this computer"},
        {{"wildcard"}, {}, "wildcard: 0.0.0.0, no address of this computer"},
        {{"12345"}, {}, "12345: digits alone, read as an address"},
        {{"full.example.org", "stale"},
         {},
         "full.example.org: Name or service not known; stale: 192.0.2.7, no address of this "
         "computer"},
        {{}, {}, "no name to resolve"},
    };
    for (const Case& c : cases) {
        const ResolvedName resolved = platform::ResolveOwnName(c.names, Resolve, Holds);
        std::vector<std::string> addresses;
        for (const auto& address : resolved.addresses)
            addresses.push_back(address.numeric);
        // The number of names is printed to tell the cases apart.
        EXPECT_EQ(addresses, c.addresses) << c.names.size();
        EXPECT_EQ(resolved.failure, c.failure);
    }
}

} // namespace
