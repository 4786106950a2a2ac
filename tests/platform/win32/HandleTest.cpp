#include "platform/win32/Handle.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using platform::win32::Handle;

TEST(Handle, NullAndTheInvalidValueBothMeanNoHandle) {
    for (HANDLE none : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
        Handle handle(none);
        EXPECT_FALSE(handle.Valid());
        EXPECT_TRUE(handle.Close());
    }
}

bool Open(HANDLE handle) {
    DWORD flags = 0;
    return ::GetHandleInformation(handle, &flags) != FALSE;
}

// A handle handed on (a started process returned to its caller) is closed once, by its last
// owner: the one it left holds none.
TEST(Handle, MovedOnItIsClosedByItsNewOwnerOnly) {
    Handle first(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const HANDLE raw = first.Get();
    ASSERT_TRUE(first.Valid());
    Handle second(std::move(first));
    EXPECT_FALSE(first.Valid());
    EXPECT_TRUE(first.Close());
    EXPECT_TRUE(Open(raw));
    Handle third(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const HANDLE replaced = third.Get();
    third = std::move(second);
    EXPECT_FALSE(Open(replaced));
    EXPECT_EQ(third.Get(), raw);
    EXPECT_TRUE(third.Close());
    EXPECT_FALSE(Open(raw));
}

} // namespace
