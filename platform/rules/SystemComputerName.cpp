/*
 * Answers the computer-name query with whatever HostComputerName gives, unchanged.
 */
#include "platform/rules/SystemComputerName.h"

#include "platform/HostComputerName.h"

namespace platform {

std::optional<std::string> SystemComputerName::GetComputerNameA() {
    return HostComputerName();
}

} // namespace platform
