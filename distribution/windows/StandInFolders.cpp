#include "distribution/windows/StandInFolders.h"

#include "platform/ErrorText.h"
#include "platform/win32/WideText.h"
#include "platform/win32loader/ProgramPath.h"

#include <windows.h>

#include <stdexcept>

namespace standin {
namespace {

// A text a W function writes into a buffer: it asks for the size when the first is short.
template <typename Call> std::wstring Fetch(const char* name, Call call) {
    std::wstring text(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = call(text.data(), static_cast<DWORD>(text.size()));
        if (length == 0)
            throw std::runtime_error(platform::FailedCall(name, "", platform::LastError()));
        if (length < text.size()) {
            text.resize(length);
            return text;
        }
        text.resize(length + 1);
    }
}

std::wstring WithoutLastSeparator(std::wstring folder) {
    while (folder.size() > 3 && folder.back() == L'\\')
        folder.pop_back();
    return folder;
}

} // namespace

std::wstring ProgramFilesFolder() {
    // A 32-bit program on 64-bit Windows has "C:\Program Files (x86)" as %ProgramFiles% and
    // the system's own folder as %ProgramW6432%, which 32-bit Windows does not set.
    const wchar_t* name = ::GetEnvironmentVariableW(L"ProgramW6432", nullptr, 0) != 0
                              ? L"ProgramW6432"
                              : L"ProgramFiles";
    return WithoutLastSeparator(
        Fetch("GetEnvironmentVariableW", [name](wchar_t* buffer, DWORD size) {
            return ::GetEnvironmentVariableW(name, buffer, size);
        }));
}

std::wstring TemporaryFolder() {
    return WithoutLastSeparator(Fetch(
        "GetTempPathW", [](wchar_t* buffer, DWORD size) { return ::GetTempPathW(size, buffer); }));
}

std::wstring OwnFolder() {
    const std::wstring file = platform::win32::ProgramPath();
    if (file.empty())
        throw std::runtime_error(
            platform::FailedCall("GetModuleFileNameW", "", platform::LastError()));
    return file.substr(0, file.find_last_of(L'\\'));
}

std::wstring InstanceFolder() {
    return ProgramFilesFolder() + L"\\Database Engine\\home";
}

} // namespace standin
