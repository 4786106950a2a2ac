#include "platform/ErrorText.h"

#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform {

int LastError() {
    return static_cast<int>(::GetLastError());
}

std::string ErrorText(int code) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0)
        return "error " + std::to_string(code);
    std::wstring_view message(text, length);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ' || message.back() == L'.'))
        message.remove_suffix(1);
    std::string result = win32::Narrow(message) + " (" + std::to_string(code) + ")";
    ::LocalFree(text);
    return result;
}

} // namespace platform
