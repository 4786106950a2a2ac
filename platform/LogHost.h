#pragma once

#include <memory>
#include <string>

namespace platform {

// The local date and time, to the millisecond.
struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// A log file open for appending; every append reaches the disk before it returns.
class LogFile {
public:
    virtual ~LogFile() = default;
    // False when the bytes could not all be written (a full disk).
    virtual bool Append(const std::string& bytes) = 0;
};

enum class CreateOutcome { Created, Taken, Failed };

struct CreatedLog {
    CreateOutcome outcome = CreateOutcome::Failed;
    std::unique_ptr<LogFile> file; // only when created
    std::string path;              // the file's full path, as the operator finds it
};

// What the setup log needs of the host: its clock and its temporary folder.
class LogHost {
public:
    virtual ~LogHost() = default;
    virtual LocalTime Now() = 0;
    // Creates the named file in the operator's temporary folder, never opening one that is
    // there already (Taken).
    virtual CreatedLog CreateInTemporaryFolder(const std::string& name) = 0;
};

} // namespace platform
