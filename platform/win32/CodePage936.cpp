/*
 * Converts between UTF-8 and code page 936 bytes in two passes through UTF-16. Each
 * MultiByteToWideChar or WideCharToMultiByte step is called twice: once to size its buffer and
 * once to fill it. Empty input returns an empty string at once, because a zero length would make
 * the sizing call fail and look like bad input.
 */
#include "platform/win32/CodePage936.h"

#include <windows.h>

namespace platform::win32 {

constexpr UINT codePage936 = 936;

std::optional<std::string> ToCodePage936(std::string_view utf8) {
    if (utf8.empty())
        return std::string();
    const int size = static_cast<int>(utf8.size());
    const int wideSize =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    // With MB_ERR_INVALID_CHARS, a zero from the sizing call means the input is not valid UTF-8 or
    // the call failed. Either way there is no text.
    if (wideSize == 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), wideSize);

    BOOL usedDefault = FALSE;
    const int bytesSize = ::WideCharToMultiByte(codePage936, WC_NO_BEST_FIT_CHARS, wide.data(),
                                                wideSize, nullptr, 0, nullptr, &usedDefault);
    // usedDefault is set when some character has no code page 936 bytes. WC_NO_BEST_FIT_CHARS
    // stops the conversion from quietly using a look-alike character instead, so such text is
    // refused rather than altered.
    if (bytesSize == 0 || usedDefault)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(bytesSize), '\0');
    ::WideCharToMultiByte(codePage936, WC_NO_BEST_FIT_CHARS, wide.data(), wideSize, bytes.data(),
                          bytesSize, nullptr, &usedDefault);
    // The filling call reports the default-character flag too, and it is checked again here.
    if (usedDefault)
        return std::nullopt;
    return bytes;
}

std::optional<std::string> FromCodePage936(std::string_view bytes) {
    if (bytes.empty())
        return std::string();
    const int size = static_cast<int>(bytes.size());
    const int wideSize =
        ::MultiByteToWideChar(codePage936, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    // Bytes that do not form valid code page 936 sequences fail here under MB_ERR_INVALID_CHARS.
    if (wideSize == 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    ::MultiByteToWideChar(codePage936, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(),
                          wideSize);
    const int utf8Size =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(utf8Size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, utf8.data(), utf8Size, nullptr,
                          nullptr);
    return utf8;
}

} // namespace platform::win32
