/*
 * Renders the Windows code of a failed file read as the server's message text, and reads backup
 * files under a size cap.
 */
#include "engine/BackupDevice.h"

#include "platform/RegularFile.h"
#include "platform/WindowsErrorCodes.h"

namespace engine {
namespace {

struct ErrorText {
    int code;
    const char* text;
};

// Searched linearly by code; a code that is not listed here gets a generic text instead.
constexpr ErrorText errorTexts[] = {
    {platform::errorFileNotFound, "The system cannot find the file specified."},
    {platform::errorPathNotFound, "The system cannot find the path specified."},
    {platform::errorAccessDenied, "Access is denied."},
    {platform::errorNotEnoughMemory,
     "Not enough memory resources are available to process this command."},
    {platform::errorFilenameExcedRange, "The filename or extension is too long."},
    {platform::errorIoDevice, "The request could not be performed because of an I/O device error."},
    {platform::errorCantResolveFilename, "The name of the file cannot be resolved by the system."},
};

} // namespace

std::string WindowsErrorText(platform::FileError error) {
    const std::string code = std::to_string(error.windowsCode);
    for (const ErrorText& entry : errorTexts)
        if (entry.code == error.windowsCode)
            return code + "(" + entry.text + ")";
    // An unlisted code N still yields its number: "N(failed to retrieve text for this error.)".
    return code + "(failed to retrieve text for this error.)";
}

std::variant<Bytes, platform::FileError> ReadBackupDevice(const std::string& hostPath) {
    // The limit passed is 256 << 20, which is 268435456 bytes.
    return platform::ReadRegularFile(hostPath, maxBackupSize);
}

} // namespace engine
