#pragma once

#include <windows.h>

#include <memory>

namespace platform::win32 {

struct LocalMemoryDeleter {
    void operator()(void* memory) const { ::LocalFree(memory); }
};

// Memory a system call allocated with LocalAlloc for its caller (FormatMessage's buffer,
// CommandLineToArgvW's array), freed at the end of its holder's life.
template <typename T> using LocalMemory = std::unique_ptr<T, LocalMemoryDeleter>;

} // namespace platform::win32
