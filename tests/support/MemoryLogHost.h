#pragma once

#include "platform/LogHost.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// A temporary folder in memory, "/tmp", with a clock that stands still: the files the log
// made, names already taken, a folder that refuses every file, and a disk that fills.
class MemoryLogHost : public platform::LogHost {
public:
    platform::LocalTime now{2026, 12, 13, 21, 40, 5, 123};
    std::map<std::string, std::string> files; // by name
    std::set<std::string> taken;
    bool writable = true;
    std::optional<std::size_t> spaceLeft; // nothing: no end

    platform::LocalTime Now() override { return now; }
    platform::CreatedLog CreateInTemporaryFolder(const std::string& name) override;

    // The one file's text, cut into lines (without their ends).
    std::vector<std::string> Lines() const;
};

} // namespace testing_support
