#pragma once

#include "platform/LogHost.h"
#include "platform/log/LoggedPlatform.h"

namespace platform {

// The log's host on Windows: the temporary folder is GetTempPathW's; files are created new
// (CREATE_NEW) and written through (FILE_FLAG_WRITE_THROUGH), so each line is on the disk
// when it returns.
class Win32LogHost final : public LogHost {
public:
    LocalTime Now() override;
    CreatedLog CreateInTemporaryFolder(const std::string& name) override;
};

// The facts of this Windows that the log's first line gives: its version, whether the
// launcher runs as an administrator, and the screen's dots per inch.
HostFacts Win32HostFacts();

} // namespace platform
