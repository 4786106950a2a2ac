/*
 * Tests how a Windows computer name is made from a host name: WindowsComputerName keeps the text
 * before the first dot, upper-cases it but leaves ü as it is, limits it to 15 bytes and gives no
 * name when that text is empty; IsComputerNameOf compares a name with that result, ignoring case.
 */
#include "platform/rules/WindowsComputerName.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* hostName;
    std::optional<std::string> computerName;
};

TEST(WindowsComputerName, FirstLabelInUpperCaseAtMostFifteenBytes) {
    // The label "a服务器服务器" is 19 bytes, and a 15-byte cut would end inside the fifth Chinese
    // character, so the name stops at 13 bytes.
    const NameCase cases[] = {
        {"server", "SERVER"},
        {"Server-01.example.lan", "SERVER-01"},
        {"a-rather-long-host-name", "A-RATHER-LONG-H"},
        {"exactly15chars.x", "EXACTLY15CHARS"},
        {"sixteen-letters.lan", "SIXTEEN-LETTERS"},
        {"localhost", "LOCALHOST"},
        {"ümlaut", "üMLAUT"},
        {"a服务器服务器.lan", "A服务器服"},
        {"", std::nullopt},
        {".example.lan", std::nullopt},
    };
    for (const auto& [hostName, computerName] : cases)
        EXPECT_EQ(platform::WindowsComputerName(hostName), computerName) << hostName;
}

TEST(WindowsComputerName, IsTheComputerNameOfItsHostNameInAnyCase) {
    struct Case {
        const char* computerName;
        const char* hostName;
        bool same;
    };
    // Only the 15-byte form matches: the full 18-byte name and a shorter prefix fail, and an empty
    // host has no name to match.
    const Case cases[] = {
        {"SETUPBOX-LONG-N", "setupbox-long-name", true},
        {"setupbox-long-n", "setupbox-long-name.example.lan", true},
        {"VM", "vm", true},
        {"SETUPBOX-LONG-NAME", "setupbox-long-name", false},
        {"SETUPBOX", "setupbox-long-name", false},
        {"127.0.0.1", "vm", false},
        {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::IsComputerNameOf(c.computerName, c.hostName), c.same)
            << c.computerName << " of " << c.hostName;
}

} // namespace
