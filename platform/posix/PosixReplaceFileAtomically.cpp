#include "platform/ReplaceFileAtomically.h"

#include "platform/posix/FileDescriptor.h"
#include "platform/posix/MayReplace.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool KeepOwnerAndMode(int fd, const struct stat& original) {
    // Only a privileged process may give a file away; an ordinary one can still keep a group
    // it belongs to. Neither is worth failing the write for.
    if (::fchown(fd, original.st_uid, original.st_gid) != 0)
        (void)!::fchown(fd, static_cast<uid_t>(-1), original.st_gid);
    // After fchown, which clears set-id bits.
    return ::fchmod(fd, original.st_mode & 07777) == 0;
}

// A new file beside `path`, or -1. A name can be taken by the leftover of a process that
// crashed with the same id, so a taken name moves on to the next.
int CreateTemporary(const std::string& path, std::string& name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        // 0666 lets the umask decide a new file's permissions, as for any file created here.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

std::string Directory(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename itself is only durable once the directory entry is on disk.
void SyncDirectory(const std::string& directory) {
    posix::FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid())
        ::fsync(fd.Get()); // the file is already replaced; a failure here cannot undo that
}

// The file a path names once symbolic links are followed, also when the last link's target
// does not exist yet; nothing, with errno set, for a loop of links.
std::optional<std::string> LinkTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target);
        if (length < 0)
            return current; // not a link, or nothing there: the name itself is the file
        if (static_cast<std::size_t>(length) == sizeof target) {
            errno = ENAMETOOLONG;
            return std::nullopt;
        }
        const std::string_view link(target, static_cast<std::size_t>(length));
        current = link.front() == '/' ? std::string() : Directory(current).append("/");
        current.append(link);
    }
    errno = ELOOP;
    return std::nullopt;
}

bool HasOwnerWriteBit(const struct stat& status) {
    return (status.st_mode & S_IWUSR) != 0;
}

} // namespace

bool posix::MayReplace(const std::string& path) {
    const std::optional<std::string> target = LinkTarget(path);
    struct stat status {};
    if (!target || ::stat(Directory(*target).c_str(), &status) != 0 || !HasOwnerWriteBit(status))
        return false;
    if (::stat(target->c_str(), &status) != 0)
        return errno == ENOENT;
    if (!S_ISREG(status.st_mode) || !HasOwnerWriteBit(status))
        return false;
    // Opening is the test for this process: access() judges root by its permitted
    // capabilities, not the effective ones, and knows nothing of a file opened elsewhere for
    // execution or of a read-only mount.
    posix::FileDescriptor fd(::open(target->c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    return fd.Valid();
}

bool ReplaceFileAtomically(const std::string& path,
                           std::initializer_list<std::string_view> pieces) {
    const std::optional<std::string> resolved = LinkTarget(path);
    if (!resolved)
        return false;
    const std::string& target = *resolved;
    struct stat original {};
    const bool exists = ::stat(target.c_str(), &original) == 0;

    std::string temporary;
    posix::FileDescriptor fd(CreateTemporary(target, temporary));
    if (!fd.Valid())
        return false;
    bool done = true;
    for (const std::string_view piece : pieces)
        done = done && posix::WriteAll(fd.Get(), piece);
    done = done && (!exists || KeepOwnerAndMode(fd.Get(), original)) && ::fsync(fd.Get()) == 0;
    done = fd.Close() && done;
    done = done && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!done) {
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    SyncDirectory(Directory(target));
    return true;
}

} // namespace platform
