/*
 * Resolves a path with GetFullPathNameW, sizing the buffer by a first call.
 */
#include "platform/win32loader/FullPath.h"

#include <windows.h>

namespace platform::win32 {

std::wstring FullPath(const std::wstring& path) {
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    // Failure, or a result longer than the first call's size, gives back the input unchanged.
    if (length == 0 || length >= size)
        return path;
    full.resize(length);
    return full;
}

} // namespace platform::win32
