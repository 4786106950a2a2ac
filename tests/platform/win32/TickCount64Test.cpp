#include "platform/win32loader/TickCount64.h"
#include "platform/win32loader/KernelFunction.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using platform::win32::WideningTickCount;

// The fake 32-bit clock: one reading per call.
std::vector<DWORD> readings;
std::size_t nextReading = 0;

DWORD FakeTickCount() {
    return readings.at(nextReading++);
}

TEST(WideningTickCount, CountsEachWrapAroundItSees) {
    const struct {
        const char* what;
        std::vector<DWORD> readings;
        std::vector<ULONGLONG> widened;
    } cases[] = {
        {"no wrap-around", {5, 10, 10}, {5, 10, 10}},
        {"one", {0xFFFFFFF0u, 0x10}, {0xFFFFFFF0u, 0x1'0000'0010u}},
        {"onto zero", {0xFFFFFFFFu, 0}, {0xFFFFFFFFu, 0x1'0000'0000u}},
        {"two",
         {0xFFFFFFFEu, 3, 0xFFFFFFFDu, 1},
         {0xFFFFFFFEu, 0x1'0000'0003u, 0x1'FFFF'FFFDu, 0x2'0000'0001u}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        readings = c.readings;
        nextReading = 0;
        WideningTickCount clock(FakeTickCount);
        for (const ULONGLONG expected : c.widened)
            EXPECT_EQ(clock.Now(), expected);
    }
}

// Wine's kernel32 has GetTickCount64: TickCount64 takes it.
TEST(TickCount64, IsKernel32sWhereItHasIt) {
    auto* const kernel = platform::win32::KernelFunction<ULONGLONG WINAPI()>("GetTickCount64");
    ASSERT_NE(kernel, nullptr);
    const ULONGLONG before = kernel();
    const ULONGLONG ours = platform::win32::TickCount64();
    EXPECT_LE(before, ours);
    EXPECT_LE(ours, kernel());
}

// This program, like every one handed out, defines the thread library's GetTickCount64 slot
// itself; the library's timed waits call through it.
TEST(TickCount64, ServesTheThreadLibrarysTimedWaits) {
    std::timed_mutex held;
    held.lock();
    bool taken = true;
    std::thread([&] { taken = held.try_lock_for(std::chrono::milliseconds(20)); }).join();
    EXPECT_FALSE(taken);
    held.unlock();
}

} // namespace
