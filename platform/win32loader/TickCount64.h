#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

namespace platform::win32 {

// Milliseconds since Windows started, 64 bits wide: GetTickCount64 where kernel32 has it
// (Vista on), otherwise GetTickCount's 32 bits widened by a process-wide WideningTickCount.
ULONGLONG TickCount64();

// Widens a 32-bit millisecond count that wraps every 49.7 days by counting its wrap-arounds.
// Safe to call from any thread; a wrap-around is counted only when seen, so it must be read
// at least once in every 49.7 days, which every duration it measures here is far below.
class WideningTickCount {
public:
    using Reader = DWORD (*)();
    explicit constexpr WideningTickCount(Reader read) : m_read(read) {}

    ULONGLONG Now();

private:
    Reader m_read;
    // The wrap-arounds counted in the high half, the last reading in the low half.
    std::atomic<std::uint64_t> m_last{0};
};

} // namespace platform::win32
