/*
 * Tests PosixLogHost.CreateInTemporaryFolder, which creates a log file in the folder that TMPDIR
 * names and returns a CreatedLog holding an outcome, the path and a file to append to. A name that
 * already exists gives Taken, and a missing folder gives Failed.
 */
#include "platform/posix/PosixLogHost.h"
#include "tests/support/EnvironmentVariable.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using testing_support::TempDir;

namespace {

// Two runs in the same second must never share a file: the second finds the name taken.
TEST(PosixLogHost, CreatesOnlyANewFileInTheTemporaryFolder) {
    TempDir temp;
    // Even with the trailing slash, the expected path below has a single slash between the folder
    // and the name.
    testing_support::EnvironmentVariable folder{"TMPDIR", temp.Path().string() + "/"};
    platform::PosixLogHost host;
    platform::CreatedLog first = host.CreateInTemporaryFolder("安装 1.log");
    ASSERT_EQ(first.outcome, platform::CreateOutcome::Created);
    EXPECT_EQ(first.path, (temp / "安装 1.log").string());
    EXPECT_TRUE(first.file->Append("one\n"));
    EXPECT_TRUE(first.file->Append("two\n"));
    EXPECT_EQ(TempDir::Read(first.path), "one\ntwo\n");

    // The existing file is neither replaced nor truncated, so its two lines remain.
    EXPECT_EQ(host.CreateInTemporaryFolder("安装 1.log").outcome, platform::CreateOutcome::Taken);
    EXPECT_EQ(TempDir::Read(first.path), "one\ntwo\n");
}

TEST(PosixLogHost, FailsWithoutTheFolder) {
    TempDir temp;
    testing_support::EnvironmentVariable folder{"TMPDIR", (temp / "gone").string()};
    platform::PosixLogHost host;
    const platform::CreatedLog created = host.CreateInTemporaryFolder("x.log");
    EXPECT_EQ(created.outcome, platform::CreateOutcome::Failed);
    // A failed creation returns no file object.
    EXPECT_EQ(created.file, nullptr);
}

} // namespace
