/*
 * Supplies the log's clock, its file creation in the temporary folder and the host facts for its
 * first line. Created files are wrapped in PosixLogFile, which owns the descriptor and appends
 * through WriteAll.
 */
#include "platform/posix/PosixLogHost.h"

#include "platform/posix/FileDescriptor.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/utsname.h>
#include <unistd.h>

namespace platform {
namespace {

class PosixLogFile final : public LogFile {
public:
    explicit PosixLogFile(int fd) : m_fd(fd) {}
    bool Append(const std::string& bytes) override { return posix::WriteAll(m_fd.Get(), bytes); }

private:
    posix::FileDescriptor m_fd;
};

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    std::string path = folder != nullptr && *folder != '\0' ? folder : "/tmp";
    // A trailing slash is dropped so that joining with "/" gives no double slash, while a bare "/"
    // stays as it is.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

LocalTime PosixLogHost::Now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    // Milliseconds come from the nanosecond part: 123456789 ns gives 123.
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(now.tv_nsec / 1000000)};
}

CreatedLog PosixLogHost::CreateInTemporaryFolder(const std::string& name) {
    CreatedLog created;
    created.path = TemporaryFolder() + "/" + name;
    const int fd = ::open(created.path.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_SYNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        // EEXIST means the name is already taken, which the caller can tell apart from other
        // failures; O_EXCL ensures an existing file is never reused.
        created.outcome = errno == EEXIST ? CreateOutcome::Taken : CreateOutcome::Failed;
        return created;
    }
    created.outcome = CreateOutcome::Created;
    created.file = std::make_unique<PosixLogFile>(fd);
    return created;
}

std::string PosixSystemVersion() {
    utsname system{};
    if (::uname(&system) != 0)
        return "unknown";
    return std::string(system.sysname) + " " + system.release + " " + system.machine;
}

bool PosixElevated() {
    return ::geteuid() == 0;
}

} // namespace platform
