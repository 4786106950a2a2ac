#include "platform/win32/Win32ProfileStore.h"

#include "platform/RegularFile.h"
#include "platform/ReplaceFileAtomically.h"
#include "platform/win32/CodePage936.h"
#include "platform/win32/WideText.h"

#include <windows.h>

#include <limits>

namespace platform {
namespace {

// Windows refuses to replace a read-only file, but Wine does not, so the store asks first.
bool IsReadOnly(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(win32::Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

} // namespace

Win32ProfileStore::Win32ProfileStore() : ProfileFileStore(&win32::ToCodePage936) {}

bool Win32ProfileStore::Apply(const std::string& file, const Edit& edit) const {
    const auto current = ReadRegularFile(file, std::numeric_limits<std::size_t>::max());
    const auto* error = std::get_if<FileError>(&current);
    if (error != nullptr && !error->Missing())
        return false;
    if (error == nullptr && IsReadOnly(file))
        return false;
    const std::string_view bytes = error == nullptr
                                       ? TextOf(std::get<std::vector<std::uint8_t>>(current))
                                       : std::string_view();
    const std::optional<profiletext::Splice> splice = edit(bytes);
    return !splice || ReplaceFileAtomically(file, {bytes.substr(0, splice->from), splice->text,
                                                   bytes.substr(splice->to)});
}

} // namespace platform
