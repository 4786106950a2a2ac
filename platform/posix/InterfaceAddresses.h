#pragma once

#include <string>

namespace platform::posix {

// Whether this computer holds the numeric address: one of its interfaces' own, or any of a
// loopback interface's network (127.0.1.1 as well as 127.0.0.1). The wildcard is no one's.
bool ThisComputerHolds(const std::string& numeric);

} // namespace platform::posix
