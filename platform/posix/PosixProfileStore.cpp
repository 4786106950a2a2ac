/*
 * Adapts the profile store to POSIX: paths map through the drive map, text converts between UTF-8
 * and code page 936, and replacement permission comes from posix::MayReplace.
 */
#include "platform/posix/PosixProfileStore.h"

#include "platform/posix/CodePage936.h"
#include "platform/posix/MayReplace.h"

namespace platform {

PosixProfileStore::PosixProfileStore(DriveMap drives)
    : ProfileFileStore(&posix::ToCodePage936, &posix::FromCodePage936),
      m_drives(std::move(drives)) {}

std::optional<std::string> PosixProfileStore::HostPath(const std::string& file) const {
    return m_drives.HostPath(file);
}

bool PosixProfileStore::MayReplace(const std::string& path) const {
    return posix::MayReplace(path);
}

} // namespace platform
