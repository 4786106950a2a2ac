#pragma once

#include "platform/rules/profile/ProfileFileStore.h"

namespace platform {

// The profile file on a real Windows path, converted with code page 936 by the system. A
// read-only file fails every operation.
class Win32ProfileStore : public ProfileFileStore {
public:
    Win32ProfileStore();

private:
    std::optional<std::string> HostPath(const std::string& file) const override;
    bool MayReplace(const std::string& path) const override;
};

} // namespace platform
