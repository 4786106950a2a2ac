/*
 * Changes the current directory and copies files without overwriting, through the wide-character
 * Win32 calls on widened paths; a failed change throws, while a failed copy is reported in the
 * returned result.
 */
#include "platform/win32/Win32FileSystem.h"

#include "platform/ErrorText.h"
#include "platform/rules/Exception.h"
#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform {

void Win32FileSystem::ChDir(const std::string& directory) {
    if (!::SetCurrentDirectoryW(win32::Widen(directory).c_str()))
        throw EInOutError(static_cast<int>(::GetLastError()));
}

CopyResult Win32FileSystem::CopyFileFailIfExists(const std::string& source,
                                                 const std::string& destination) {
    // TRUE makes the copy fail rather than replace an existing destination.
    if (::CopyFileW(win32::Widen(source).c_str(), win32::Widen(destination).c_str(), TRUE))
        return {CopyOutcome::Copied, {}};
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
        return {CopyOutcome::DestinationExists, {}};
    return {CopyOutcome::Failed,
            FailedCall("CopyFileW", source + ", " + destination, static_cast<int>(error))};
}

} // namespace platform
