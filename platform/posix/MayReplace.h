#pragma once

#include <string>

namespace platform::posix {

// Whether ReplaceFileAtomically may replace or create the file (a symbolic link's target):
// this process may write it, and it and its folder have their owner's write bit, which
// Windows' read-only attribute stands for, also for root, whom the permission check lets
// through.
bool MayReplace(const std::string& path);

} // namespace platform::posix
