#pragma once

#include "platform/rules/DriveMap.h"
#include "platform/rules/profile/ProfileFileStore.h"

namespace platform {

// The profile file on the host: the Windows path goes through the drive map, and a file, or
// the folder of a new one, may be replaced where its owner's write bit says so.
class PosixProfileStore : public ProfileFileStore {
public:
    explicit PosixProfileStore(DriveMap drives);

private:
    std::optional<std::string> HostPath(const std::string& file) const override;
    bool MayReplace(const std::string& path) const override;

    DriveMap m_drives;
};

} // namespace platform
