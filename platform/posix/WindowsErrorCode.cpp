#include "platform/posix/WindowsErrorCode.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <utility>

namespace platform::posix {
namespace {

constexpr std::array<std::pair<int, int>, 6> windowsCodes{{
    {EACCES, errorAccessDenied},
    {EPERM, errorAccessDenied},
    {EISDIR, errorAccessDenied}, // a folder opened as a file
    {ENOTDIR, errorPathNotFound},
    {ENAMETOOLONG, errorFilenameExcedRange},
    {ELOOP, errorCantResolveFilename},
}};

} // namespace

int WindowsErrorCode(int error, const std::string& path) {
    if (error == ENOENT) {
        // A name without a folder is in the current one.
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        std::error_code ignored;
        const bool folderExists =
            std::filesystem::is_directory(folder.empty() ? "." : folder, ignored);
        return folderExists ? errorFileNotFound : errorPathNotFound;
    }
    for (const auto& [posix, windows] : windowsCodes)
        if (posix == error)
            return windows;
    return errorIoDevice; // EIO, and whatever else keeps a device from doing its work
}

} // namespace platform::posix
