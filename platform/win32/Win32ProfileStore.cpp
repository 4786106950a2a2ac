#include "platform/win32/Win32ProfileStore.h"

#include "platform/win32/CodePage936.h"
#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform {

Win32ProfileStore::Win32ProfileStore()
    : ProfileFileStore(&win32::ToCodePage936, &win32::FromCodePage936) {}

std::optional<std::string> Win32ProfileStore::HostPath(const std::string& file) const {
    return file;
}

// Windows refuses to replace a read-only file, but Wine does not.
bool Win32ProfileStore::MayReplace(const std::string& path) const {
    const DWORD attributes = ::GetFileAttributesW(win32::Widen(path).c_str());
    return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

} // namespace platform
