/*
 * Checks the folder that keeps restored databases as files. A database stored through one
 * DataFolder is listed and found by a fresh one over the same path, with its name looked up
 * regardless of case. Names that look like paths stay inside the folder as .db files. Opening a
 * folder deletes temporary leftovers and skips .db files it cannot read, and a failed store keeps
 * the old file.
 */
#include "engine/DataFolder.h"

#include "tests/support/Privileges.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using engine::Bytes;
using engine::DataFolder;
using testing_support::TempDir;

TEST(DataFolder, KeepsDatabasesAcrossInstancesAndFindsThemInAnyCase) {
    const TempDir folder;
    // The temporary goes out of scope at once, so the reopened instance can only learn of the
    // database from the files on disk.
    DataFolder({folder / "data"}).Store({"Zabo", Bytes{1, 2, 3}});
    const DataFolder reopened(folder / "data");
    EXPECT_EQ(std::vector<std::string>{"Zabo"}, reopened.Names());
    EXPECT_EQ("Zabo", reopened.Find("ZABO"));
    // A prefix is no match: only the whole name, in any case, is found.
    EXPECT_FALSE(reopened.Find("zab"));
}

TEST(DataFolder, KeepsEveryNameInsideTheFolder) {
    const TempDir folder;
    DataFolder data(folder / "data");
    for (const char* name : {"../escape", "a/b", "..", "名前"})
        data.Store({name, Bytes{1}});
    // Four names give four databases, so none collapsed into another or was refused.
    EXPECT_EQ(4u, data.Names().size());
    EXPECT_FALSE(std::filesystem::exists(folder / "escape.db"));
    for (const auto& entry : std::filesystem::directory_iterator(folder / "data"))
        EXPECT_EQ(".db", entry.path().extension()) << entry.path();
}

TEST(DataFolder, RemovesWhatAnInterruptedRestoreLeftAndSkipsForeignFiles) {
    const TempDir folder;
    folder.Write("data/zabo.db.4242-0.tmp", "half");
    folder.Write("data/notes.db", "not a database");
    const DataFolder data(folder / "data");
    EXPECT_TRUE(data.Names().empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "data/zabo.db.4242-0.tmp"));
    EXPECT_TRUE(std::filesystem::exists(folder / "data/notes.db"));
}

TEST(DataFolder, LeavesTheOldDatabaseWhenAStoreFails) {
    const TempDir folder;
    DataFolder data(folder / "data");
    data.Store({"zabo", Bytes{1}});
    const std::string before = TempDir::Read(data.FileFor("zabo"));
    // With read and execute only, no file can be created in the folder, so the store must fail
    // before it replaces the existing file.
    std::filesystem::permissions(folder / "data", std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_exec);
    const testing_support::FilePermissionsEnforced enforced;
    EXPECT_THROW(data.Store({"zabo", Bytes{2, 2}}), std::runtime_error);
    EXPECT_EQ(before, TempDir::Read(data.FileFor("zabo")));
}

} // namespace
