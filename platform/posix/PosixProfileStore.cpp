#include "platform/posix/PosixProfileStore.h"

#include "platform/RegularFile.h"
#include "platform/ReplaceFileAtomically.h"
#include "platform/posix/CodePage936.h"
#include "platform/posix/MayReplace.h"

#include <limits>

namespace platform {

PosixProfileStore::PosixProfileStore(DriveMap drives)
    : ProfileFileStore(&posix::ToCodePage936), m_drives(std::move(drives)) {}

bool PosixProfileStore::Apply(const std::string& file, const Edit& edit) const {
    const std::optional<std::string> path = m_drives.HostPath(file);
    if (!path)
        return false;
    const auto current = ReadRegularFile(*path, std::numeric_limits<std::size_t>::max());
    const auto* error = std::get_if<FileError>(&current);
    if (error != nullptr && !error->Missing())
        return false;
    // Windows refuses to write a read-only file, even for an administrator; renaming over it
    // would not.
    const bool present = error == nullptr;
    if (present && !posix::MayReplace(*path))
        return false;
    const std::string_view bytes =
        present ? TextOf(std::get<std::vector<std::uint8_t>>(current)) : std::string_view();
    const std::optional<profiletext::Splice> splice = edit(bytes);
    if (!splice)
        return true;
    return (present || posix::MayReplace(*path)) &&
           ReplaceFileAtomically(
               *path, {bytes.substr(0, splice->from), splice->text, bytes.substr(splice->to)});
}

} // namespace platform
