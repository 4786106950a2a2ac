#pragma once

#include "platform/LogHost.h"

#include <string>

namespace platform {

// The log's host on POSIX: the temporary folder is $TMPDIR, else /tmp; files are created
// exclusively (O_EXCL) and written with O_SYNC, so each line is on the disk when it returns.
class PosixLogHost final : public LogHost {
public:
    LocalTime Now() override;
    CreatedLog CreateInTemporaryFolder(const std::string& name) override;
};

// The facts of this host that the log's first line gives: the system's name, release and
// machine (uname), and whether the launcher runs as root.
std::string PosixSystemVersion();
bool PosixElevated();

} // namespace platform
