/*
 * Tests PosixFileSystem, which maps Windows paths to host paths through a DriveMap: drive C goes
 * to the drive_c folder of a temporary directory, and Z: followed by a host path goes to that
 * path. ChDir changes the process's current directory and reports failures as EInOutError with
 * Windows-style texts. CopyFileFailIfExists copies a file named relative to the current directory
 * and returns an outcome and a reason. The fixture keeps the process's current directory, so each
 * test may change it.
 */
#include "platform/posix/PosixFileSystem.h"
#include "platform/rules/Exception.h"
#include "tests/support/CurrentDirectoryKept.h"
#include "tests/support/Privileges.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Restores the test process's current directory, which ChDir changes.
class PosixFileSystemTest : public testing::Test {
protected:
    TempDir temp;
    // The fixture does not create this folder, so a test has no drive C until it makes one.
    fs::path driveC = temp / "drive_c";
    platform::PosixFileSystem files{platform::DriveMap(driveC.string())};

private:
    testing_support::CurrentDirectoryKept m_directoryKept; // left before the folder goes
};

// Only EInOutError is caught: any other exception escapes and fails the test, and a call that does
// not throw gives "no error".
std::string IoError(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::EInOutError& error) {
        return error.what();
    }
    return "no error";
}

TEST_F(PosixFileSystemTest, ChDirEntersMappedDirectories) {
    fs::create_directories(driveC / "安装 it's");
    // A lower-case drive letter maps the same way as C.
    files.ChDir("c:\\");
    EXPECT_EQ(fs::current_path(), driveC);
    files.ChDir("C:\\安装 it's");
    EXPECT_EQ(fs::current_path(), driveC / "安装 it's");
    files.ChDir("Z:" + temp.Path().string());
    EXPECT_EQ(fs::current_path(), temp.Path());
}

TEST_F(PosixFileSystemTest, ChDirFailuresCarryTheWindowsCode) {
    // Drive C is not there yet: the first change fails as on a machine without drive C.
    EXPECT_EQ(IoError([&] { files.ChDir("c:\\"); }), "Invalid filename");
    fs::create_directories(driveC / "denied");
    temp.Write("drive_c/file", "x");
    // A relative link named loop that points at loop refers to itself and cannot be resolved.
    fs::create_symlink("loop", driveC / "loop");
    // A missing last component gives File not found, while a missing or non-directory parent gives
    // Invalid filename, as does an unmapped drive; a file as the target gives I/O error 267, and
    // the self-referring link gives I/O error 1921.
    const std::pair<std::string, std::string> cases[] = {
        {"c:\\missing", "File not found"},        {"c:\\missing\\deeper", "Invalid filename"},
        {"e:\\setup", "Invalid filename"},        {"c:\\file", "I/O error 267"},
        {"c:\\file\\deeper", "Invalid filename"}, {"c:\\loop", "I/O error 1921"},
    };
    // Not a structured binding: Clang 14 cannot capture one in a lambda.
    for (const auto& c : cases)
        EXPECT_EQ(IoError([&] { files.ChDir(c.first); }), c.second) << c.first;

    fs::permissions(driveC / "denied", fs::perms::none);
    testing_support::FilePermissionsEnforced asAnOrdinaryUser;
    EXPECT_EQ(IoError([&] { files.ChDir("c:\\denied"); }), "File access denied");
}

TEST_F(PosixFileSystemTest, ChDirIntoAnUnreadableDriveC) {
    fs::create_directories(driveC);
    // Unlike the missing drive C above, a drive C that exists but cannot be read gives File access
    // denied.
    fs::permissions(driveC, fs::perms::none);
    testing_support::FilePermissionsEnforced asAnOrdinaryUser;
    EXPECT_EQ(IoError([&] { files.ChDir("c:\\"); }), "File access denied");
}

TEST_F(PosixFileSystemTest, CopyPlacesTheFileOnlyWhereNoneIs) {
    const auto source = temp.Write("dist/hjpz.ini", "[a]\r\nb=c\r\n");
    fs::create_directories(driveC / "Program Files/蔚檀");
    // The source is named relative to the current directory, which here is dist.
    fs::current_path(source.parent_path());
    const std::string destination = "c:\\Program Files\\蔚檀\\hjpz.ini";

    auto first = files.CopyFileFailIfExists("hjpz.ini", destination);
    EXPECT_EQ(first.outcome, platform::CopyOutcome::Copied);
    // The copy is read back byte for byte, CRLF line ends included.
    EXPECT_EQ(TempDir::Read(driveC / "Program Files/蔚檀/hjpz.ini"), "[a]\r\nb=c\r\n");

    temp.Write("dist/hjpz.ini", "changed");
    auto second = files.CopyFileFailIfExists("hjpz.ini", destination);
    EXPECT_EQ(second.outcome, platform::CopyOutcome::DestinationExists);
    EXPECT_EQ(TempDir::Read(driveC / "Program Files/蔚檀/hjpz.ini"), "[a]\r\nb=c\r\n");
    // A single entry shows that the refused copy left no temporary file beside the destination.
    EXPECT_EQ(std::distance(fs::directory_iterator(driveC / "Program Files/蔚檀"), {}), 1);
}

TEST_F(PosixFileSystemTest, CopyFailuresNameWhatFailed) {
    temp.Write("dist/hjpz.ini", "x");
    fs::create_directories(driveC / "Program Files/denied");
    fs::current_path(temp / "dist");
    // With read and execute but no write, the folder can be entered but nothing can be created in
    // it.
    fs::permissions(driveC / "Program Files/denied", fs::perms::owner_read | fs::perms::owner_exec);
    testing_support::FilePermissionsEnforced asAnOrdinaryUser;
    struct Case {
        std::string source, destination, reason;
    };
    // Each reason names the failing call and its argument: open for a missing source or an
    // unmapped drive, and mkostemp on the destination's folder, written as a Windows path, when
    // that folder is missing or not writable.
    const Case cases[] = {
        {"missing.ini", "c:\\Program Files\\x.ini", "open(missing.ini): No such file or directory"},
        {"hjpz.ini", "c:\\Program Files\\蔚檀\\hjpz.ini",
         "mkostemp(c:\\Program Files\\蔚檀): No such file or directory"},
        {"hjpz.ini", "c:\\Program Files\\denied\\hjpz.ini",
         "mkostemp(c:\\Program Files\\denied): Permission denied"},
        {"hjpz.ini", "q:\\hjpz.ini", "open(q:\\hjpz.ini): No such file or directory"},
    };
    for (const auto& c : cases) {
        const auto result = files.CopyFileFailIfExists(c.source, c.destination);
        EXPECT_EQ(result.outcome, platform::CopyOutcome::Failed) << c.destination;
        EXPECT_EQ(result.reason, c.reason);
    }
    // The failed copy left nothing in the folder it could not write to.
    EXPECT_TRUE(fs::is_empty(driveC / "Program Files/denied"));
}

} // namespace
