#include "platform/win32loader/TickCount64.h"

#include "platform/win32loader/KernelFunction.h"

namespace platform::win32 {
namespace {

DWORD SystemTickCount() {
    return ::GetTickCount();
}

// Constant-initialised: the thread library may ask for the time before any constructor runs.
constinit WideningTickCount widenedSystemTickCount(SystemTickCount);

} // namespace

ULONGLONG WideningTickCount::Now() {
    std::uint64_t last = m_last.load();
    for (;;) {
        const DWORD now = m_read();
        std::uint64_t wraps = last >> 32;
        if (now < static_cast<DWORD>(last))
            ++wraps;
        const std::uint64_t next = (wraps << 32) | now;
        // Another thread's newer reading stored meanwhile: read again, never go back.
        if (m_last.compare_exchange_weak(last, next))
            return next;
    }
}

ULONGLONG TickCount64() {
    // Looked up, not imported: XP and Server 2003 lack it, and their loader refuses a program
    // that imports it. Looked up on each call, since this may run before any constructor.
    auto* const tickCount64 = KernelFunction<ULONGLONG WINAPI()>("GetTickCount64");
    return tickCount64 != nullptr ? tickCount64() : widenedSystemTickCount.Now();
}

} // namespace platform::win32
