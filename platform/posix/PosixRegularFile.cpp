#include "platform/RegularFile.h"

#include "platform/posix/FileDescriptor.h"
#include "platform/posix/WindowsErrorCode.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::variant<std::vector<std::uint8_t>, FileError> ReadRegularFile(const std::string& path,
                                                                   std::size_t maxSize) {
    // Only a regular file is opened: opening a FIFO waits for a writer for ever, and opening a
    // device can act on it. O_NONBLOCK covers one put in the file's place since the stat.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return FileError{posix::WindowsErrorCode(errno, path)};
    if (!S_ISREG(status.st_mode))
        return FileError{errorAccessDenied};
    const posix::FileDescriptor file(
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.Valid())
        return FileError{posix::WindowsErrorCode(errno, path)};
    if (::fstat(file.Get(), &status) != 0)
        return FileError{posix::WindowsErrorCode(errno, path)};
    if (!S_ISREG(status.st_mode))
        return FileError{errorAccessDenied};
    if (static_cast<std::uint64_t>(status.st_size) > maxSize)
        return FileError{errorNotEnoughMemory};
    std::vector<std::uint8_t> content;
    content.reserve(static_cast<std::size_t>(status.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return FileError{posix::WindowsErrorCode(errno, path)};
        if (count == 0)
            return content;
        if (content.size() + static_cast<std::size_t>(count) > maxSize)
            return FileError{errorNotEnoughMemory};
        content.insert(content.end(), buffer, buffer + count);
    }
}

} // namespace platform
