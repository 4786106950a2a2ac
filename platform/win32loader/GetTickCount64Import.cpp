// MinGW-w64's static thread library (behind C++ exceptions and the standard threads) calls
// GetTickCount64 through its import slot. Defining the slot here, pointing at a function that
// looks it up, takes GetTickCount64 out of the program's import table, so that the program
// starts on Windows that lack it.
#include "platform/win32loader/TickCount64.h"

namespace {

ULONGLONG WINAPI LookedUpGetTickCount64() {
    return platform::win32::TickCount64();
}

} // namespace

// The slot's name is the import library's: decorated as a stdcall function on 32-bit x86.
#if defined(__i386__)
#define GET_TICK_COUNT_64_SLOT "__imp__GetTickCount64@0"
#else
#define GET_TICK_COUNT_64_SLOT "__imp_GetTickCount64"
#endif

extern "C" {
extern ULONGLONG(WINAPI* const getTickCount64Slot)() __asm__(GET_TICK_COUNT_64_SLOT);
ULONGLONG(WINAPI* const getTickCount64Slot)() = LookedUpGetTickCount64;
}
