#pragma once

#include "platform/ComputerName.h"

namespace platform {

// This computer's name as the system gives it (HostComputerName): the same on every host,
// which only implements HostComputerName.
class SystemComputerName : public ComputerName {
public:
    std::optional<std::string> GetComputerNameA() override;
};

} // namespace platform
