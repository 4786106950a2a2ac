/*
 * Hosts the log on Windows: the local time, append-only files created new in the temporary folder,
 * and system facts for the log's first line. Each created file is handed out as a Win32LogFile
 * that owns its handle.
 */
#include "platform/win32/Win32LogHost.h"

#include "platform/win32/Handle.h"
#include "platform/win32/WideText.h"
#include "platform/win32ui/GdiObject.h"

#include <memory>
#include <shlobj.h>
#include <windows.h>

namespace platform {
namespace {

class Win32LogFile final : public LogFile {
public:
    explicit Win32LogFile(HANDLE file) : m_file(file) {}
    bool Append(const std::string& bytes) override {
        DWORD written = 0;
        // True only if the call succeeds and every byte went out; a short write counts as failure.
        return ::WriteFile(m_file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                           nullptr) &&
               written == bytes.size();
    }

private:
    win32::Handle m_file;
};

std::string SystemVersion() {
    OSVERSIONINFOEXW version{};
    version.dwOSVersionInfoSize = sizeof version;
    // On failure only the bare system name is given, without version numbers.
    if (!::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version)))
        return "Windows";
    std::string text = "Windows " + std::to_string(version.dwMajorVersion) + "." +
                       std::to_string(version.dwMinorVersion) + " build " +
                       std::to_string(version.dwBuildNumber);
    if (version.szCSDVersion[0] != L'\0')
        text += " " + win32::Narrow(version.szCSDVersion);
    return text + (version.wProductType == VER_NT_WORKSTATION ? "" : " (server)");
}

int ScreenDpi() {
    const win32::WindowDc screen(nullptr);
    // With no screen device context, 96 dots per inch is assumed.
    return screen.Get() == nullptr ? 96 : ::GetDeviceCaps(screen.Get(), LOGPIXELSY);
}

} // namespace

LocalTime Win32LogHost::Now() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return {now.wYear,   now.wMonth,  now.wDay,         now.wHour,
            now.wMinute, now.wSecond, now.wMilliseconds};
}

CreatedLog Win32LogHost::CreateInTemporaryFolder(const std::string& name) {
    CreatedLog created;
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    // The length excludes the terminating null; zero, or a length over MAX_PATH when the buffer
    // was too small, returns with no path and no file.
    if (length == 0 || length > MAX_PATH)
        return created;
    const std::wstring path = std::wstring(folder, length) + win32::Widen(name);
    // The path is set before the file is created, so Taken and Failed results carry it too.
    created.path = win32::Narrow(path);
    const HANDLE file =
        ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // Only an existing file, under either code, is reported as Taken; any other error is
        // Failed.
        created.outcome = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS
                              ? CreateOutcome::Taken
                              : CreateOutcome::Failed;
        return created;
    }
    created.outcome = CreateOutcome::Created;
    created.file = std::make_unique<Win32LogFile>(file);
    return created;
}

HostFacts Win32HostFacts() {
    return {SystemVersion(), ::IsUserAnAdmin() != FALSE, ScreenDpi()};
}

} // namespace platform
