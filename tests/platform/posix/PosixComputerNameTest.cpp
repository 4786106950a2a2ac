/*
 * Tests SystemComputerName: a non-empty COMPUTERNAME is returned unchanged, and otherwise the name
 * is WindowsComputerName of the host name.
 */
#include "platform/rules/SystemComputerName.h"
#include "platform/rules/WindowsComputerName.h"
#include "tests/support/EnvironmentVariable.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using testing_support::EnvironmentVariable;

TEST(SystemComputerName, TakesTheWindowsVariableAsItStands) {
    // The space, the dot and the letters stay as given, with no upper-casing and no cut at the
    // dot.
    EnvironmentVariable name("COMPUTERNAME", "服务器 1.lan");
    EXPECT_EQ(platform::SystemComputerName().GetComputerNameA(), "服务器 1.lan");
}

TEST(SystemComputerName, OtherwiseTheWindowsNameOfTheHostName) {
    char host[256] = {};
    // Passing size - 1 keeps the zeroed last byte as a terminating NUL.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    // An empty variable counts as absent; the unset case is checked separately afterwards.
    EnvironmentVariable name("COMPUTERNAME", "");
    EXPECT_EQ(platform::SystemComputerName().GetComputerNameA(),
              platform::WindowsComputerName(host))
        << "COMPUTERNAME empty";
    ::unsetenv("COMPUTERNAME");
    EXPECT_EQ(platform::SystemComputerName().GetComputerNameA(),
              platform::WindowsComputerName(host))
        << "COMPUTERNAME unset";
}

} // namespace
