/*
 * Gives the thread's last error code and turns an error code into text. The text is the system's
 * message, trimmed of its trailing line breaks, spaces and full stops, followed by the code. When
 * the system has no message, the text is "error" and the code.
 */
#include "platform/ErrorText.h"

#include "platform/win32/LocalMemory.h"
#include "platform/win32/WideText.h"

#include <windows.h>

#include <string>

namespace platform {

int LastError() {
    return static_cast<int>(::GetLastError());
}

namespace {

// An HRESULT, negative as an int, by the hexadecimal form its documentation gives.
std::string CodeText(int code) {
    // Non-negative codes print in decimal. A negative code, as HRESULT failures are, prints as
    // eight hex digits: -2147024891 gives 0x80070005.
    if (code >= 0)
        return std::to_string(code);
    constexpr char digits[] = "0123456789ABCDEF";
    const auto value = static_cast<DWORD>(code);
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4)
        text += digits[(value >> shift) & 0xF];
    return text;
}

} // namespace

std::string ErrorText(int code) {
    wchar_t* allocated = nullptr;
    // Language 0 lets the system pick the message's language by its usual order of fallbacks.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&allocated), 0, nullptr);
    // The buffer is owned before the length is checked, so it is freed on both paths. When nothing
    // was allocated the pointer is null and unique_ptr skips the deleter.
    const win32::LocalMemory<wchar_t> text(allocated);
    if (length == 0)
        return "error " + CodeText(code);
    std::wstring_view message(text.get(), length);
    // For example, "Access is denied.\r\n" for code 5 becomes "Access is denied (5)".
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ' || message.back() == L'.'))
        message.remove_suffix(1);
    return win32::Narrow(message) + " (" + CodeText(code) + ")";
}

} // namespace platform
