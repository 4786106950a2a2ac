#include "platform/win32/Handle.h"

#include <gtest/gtest.h>

namespace {

using platform::win32::Handle;

TEST(Handle, NullAndTheInvalidValueBothMeanNoHandle) {
    for (HANDLE none : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
        Handle handle(none);
        EXPECT_FALSE(handle.Valid());
        EXPECT_TRUE(handle.Close());
    }
}

} // namespace
