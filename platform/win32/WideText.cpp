/*
 * Converts between UTF-8 and UTF-16 with the two-call pattern of the Win32 conversion functions:
 * the first call returns the needed length and the second writes into a string of exactly that
 * length.
 */
#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform::win32 {

std::wstring Widen(std::string_view utf8) {
    // Empty input returns at once, because a zero length makes the sizing call fail.
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    // No MB_ERR_INVALID_CHARS flag is passed, so invalid UTF-8 bytes become U+FFFD instead of
    // failing the conversion.
    std::wstring result(
        static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
        L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, result.data(),
                          static_cast<int>(result.size()));
    return result;
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty())
        return {};
    const int size = static_cast<int>(utf16.size());
    std::string result(static_cast<std::size_t>(::WideCharToMultiByte(
                           CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr)),
                       '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, result.data(),
                          static_cast<int>(result.size()), nullptr, nullptr);
    return result;
}

} // namespace platform::win32
