#pragma once

#include <windows.h>

namespace platform::win32 {

// A function of kernel32 looked up by name, null where this Windows lacks it: a program that
// imported it would not start there at all. kernel32 is in every process.
template <typename Function> Function* KernelFunction(const char* name) {
    return reinterpret_cast<Function*>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), name)));
}

} // namespace platform::win32
