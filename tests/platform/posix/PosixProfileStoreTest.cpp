/*
 * These tests cover PosixProfileStore, which maps the program's Windows-style path
 * "C:\setup\hjpz.ini" through a DriveMap onto a temporary directory and edits the INI file there
 * with WriteString, DeleteKey and EraseSection. Each test gets a fresh TempDir and a store built
 * on it by the fixture. The fixture's helpers give the file's real path, write raw bytes into it
 * and list the setup directory, so a test can check that no leftover copy remains. The cases cover
 * code page 936 and UTF-16 text, permissions, owner and symbolic links, untouched files on no-op
 * changes, and failures that must leave the file as it was. Tests that could hang or need a
 * resource limit fork and run the store in a child.
 */
#include "platform/posix/PosixProfileStore.h"

#include "platform/posix/FileDescriptor.h"
#include "platform/rules/Exception.h"
#include "platform/rules/profile/IniFile.h"
#include "tests/platform/ProfileCases.h"
#include "tests/support/Privileges.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::DriveMap;
using platform::PosixProfileStore;
using testing_support::FilePermissionsEnforced;
using testing_support::TempDir;

// The path as the program passes it; the DriveMap built on m_drive sends drive C: to the temporary
// directory, so this lands at Ini().
const std::string iniPath = "C:\\setup\\hjpz.ini";
const std::string original =
    "[ip]\r\nip=10.0.0.1\r\n[\xB7\xFE\xCE\xF1\xC6\xF7ip]\r\nip=10.0.0.1\r\n";

class PosixProfileStoreTest : public ::testing::Test {
protected:
    fs::path Ini() const { return m_drive / "setup" / "hjpz.ini"; }
    // Writes the bytes as given, with no encoding applied, and returns the path written, so tests
    // can set up any encoding or byte order mark.
    fs::path WriteIni(const std::string& bytes) const {
        return m_drive.Write("setup/hjpz.ini", bytes);
    }
    // Collects bare file names, so a temporary or renamed copy left by a replace shows up as an
    // extra entry; directory_iterator throws if setup does not exist.
    std::set<std::string> FilesInSetup() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_drive / "setup"))
            names.insert(entry.path().filename().string());
        return names;
    }

    // m_drive is declared before m_store, so it is built first and its Path is valid when the
    // store's DriveMap is made from it.
    TempDir m_drive;
    PosixProfileStore m_store{DriveMap(m_drive.Path().string())};
};

// On a missing file, DeleteKey and EraseSection report success without creating anything. The
// writes after them create the file, append the sections in the order written, and store the
// Chinese names as code page 936 bytes.
TEST_F(PosixProfileStoreTest, WritesCodePage936BytesAndCreatesTheFile) {
    fs::create_directories(m_drive / "setup");
    EXPECT_TRUE(m_store.DeleteKey(iniPath, "服务器ip", "ip"));
    EXPECT_TRUE(m_store.EraseSection(iniPath, "ip"));
    EXPECT_FALSE(fs::exists(Ini()));

    EXPECT_TRUE(m_store.WriteString(iniPath, "服务器ip", "ip", "192.168.1.5"));
    EXPECT_TRUE(m_store.WriteString(iniPath, "SQL服务器名称", "服务器名称", "PC1\\HOME"));
    EXPECT_EQ(TempDir::Read(Ini()), "[\xB7\xFE\xCE\xF1\xC6\xF7ip]\r\nip=192.168.1.5\r\n"
                                    "[SQL\xB7\xFE\xCE\xF1\xC6\xF7\xC3\xFB\xB3\xC6]\r\n"
                                    "\xB7\xFE\xCE\xF1\xC6\xF7\xC3\xFB\xB3\xC6=PC1\\HOME\r\n");
}

// Text code page 936 cannot hold is fine in a UTF-16 file.
TEST_F(PosixProfileStoreTest, WritesAUtf16FileInUtf16InItsByteOrder) {
    using namespace std::string_literals;
    // Each pair is a file holding only section [a], before and after adding 服=☃. The first pair
    // starts with a little-endian byte order mark and the second with a big-endian one, so the
    // added line must follow the mark's byte order.
    const std::pair<std::string, std::string> files[] = {
        {"\xFF\xFE[\0a\0]\0\r\0\n\0"s, "\xFF\xFE[\0a\0]\0\r\0\n\0\x0D\x67=\0\x03\x26\r\0\n\0"s},
        {"\xFE\xFF\0[\0a\0]\0\r\0\n"s, "\xFE\xFF\0[\0a\0]\0\r\0\n\x67\x0D\0=\x26\x03\0\r\0\n"s},
    };
    for (const auto& [before, after] : files) {
        WriteIni(before);
        EXPECT_TRUE(m_store.WriteString(iniPath, "a", "服", "☃"));
        EXPECT_EQ(TempDir::Read(Ini()), after);
        // Section "A" still finds [a], so section lookup ignores case; removing the only key
        // leaves the empty section, which restores the first file exactly.
        EXPECT_TRUE(m_store.DeleteKey(iniPath, "A", "服"));
        EXPECT_EQ(TempDir::Read(Ini()), before);
    }
}

// The mode set here is 0640 (owner read and write, group read); after the erase replaces the file,
// that mode must remain and setup must hold no second file.
TEST_F(PosixProfileStoreTest, ReplacesAndKeepsPermissionBits) {
    WriteIni(original);
    fs::permissions(Ini(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(m_store.EraseSection(iniPath, "ip"));
    EXPECT_EQ(TempDir::Read(Ini()), "[\xB7\xFE\xCE\xF1\xC6\xF7ip]\r\nip=10.0.0.1\r\n");
    EXPECT_EQ(fs::status(Ini()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FilesInSetup(), std::set<std::string>{"hjpz.ini"});
}

TEST_F(PosixProfileStoreTest, KeepsTheOwnerWhereAllowed) {
    // Only root may chown to another user, so the test skips otherwise; after the write, the file
    // must still carry uid and gid 65534 rather than the writer's.
    if (geteuid() != 0)
        GTEST_SKIP() << "only a privileged process can give a file away";
    WriteIni(original);
    ASSERT_EQ(chown(Ini().c_str(), 65534, 65534), 0);
    EXPECT_TRUE(m_store.WriteString(iniPath, "ip", "ip", "1"));
    struct stat status {};
    ASSERT_EQ(stat(Ini().c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
}

// Erasing through the link changes the target's content while Ini() stays a symbolic link rather
// than being replaced by a regular file.
TEST_F(PosixProfileStoreTest, WritesThroughASymbolicLinkToItsTarget) {
    const fs::path target = m_drive.Write("shared/hjpz.ini", original);
    fs::create_directories(m_drive / "setup");
    fs::create_symlink(target, Ini());
    EXPECT_TRUE(m_store.EraseSection(iniPath, "ip"));
    EXPECT_TRUE(fs::is_symlink(Ini()));
    EXPECT_EQ(TempDir::Read(target), "[\xB7\xFE\xCE\xF1\xC6\xF7ip]\r\nip=10.0.0.1\r\n");
}

TEST_F(PosixProfileStoreTest, AChangeOfNothingLeavesTheFileUntouched) {
    WriteIni(original);
    // Backdating the write time by a day makes any rewrite visible, even within the clock's
    // resolution.
    const auto longAgo = fs::last_write_time(Ini()) - std::chrono::hours(24);
    fs::last_write_time(Ini(), longAgo);
    // These three calls would change nothing: the section is absent, the key is absent, and the
    // value is already 10.0.0.1. Each must succeed without touching the file.
    EXPECT_TRUE(m_store.EraseSection(iniPath, "absent"));
    EXPECT_TRUE(m_store.DeleteKey(iniPath, "ip", "absent"));
    EXPECT_TRUE(m_store.WriteString(iniPath, "ip", "ip", "10.0.0.1"));
    EXPECT_EQ(fs::last_write_time(Ini()), longAgo);
    EXPECT_EQ(TempDir::Read(Ini()), original);
}

using Operation = std::function<bool(PosixProfileStore&, const std::string& file)>;

// Against original, each operation would really change the file, because section ip holds key ip,
// so a true result means a write went through.
const std::pair<const char*, Operation> changingOperations[] = {
    {"DeleteKey", [](auto& s, auto& f) { return s.DeleteKey(f, "ip", "ip"); }},
    {"EraseSection", [](auto& s, auto& f) { return s.EraseSection(f, "ip"); }},
    {"WriteString", [](auto& s, auto& f) { return s.WriteString(f, "ip", "ip", "1"); }},
};

// Root, as the tests run in CI, passes the permission check; the owner's write bit holds all
// the same.
TEST_F(PosixProfileStoreTest, FailsOnAReadOnlyFileOrDirectoryAndKeepsTheFile) {
    // Read-only once at the file and once at its directory; write bits come off for everyone, and
    // the owner's bit is put back at the end of each round so the next WriteIni can rewrite the
    // file.
    const std::pair<const char*, fs::path> readOnly[] = {
        {"read-only file", Ini()},
        {"read-only directory", Ini().parent_path()},
    };
    for (const bool enforced : {false, true}) {
        for (const auto& [what, path] : readOnly) {
            WriteIni(original);
            fs::permissions(
                path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove);
            for (const auto& [name, operation] : changingOperations) {
                SCOPED_TRACE(std::string(what) + ", " + name +
                             (enforced ? ", permissions enforced" : ", as this user"));
                // The optional limits FilePermissionsEnforced to one operation's scope and
                // constructs it only in the enforced pass.
                std::optional<FilePermissionsEnforced> dropped;
                if (enforced)
                    dropped.emplace();
                EXPECT_FALSE(operation(m_store, iniPath));
                EXPECT_EQ(TempDir::Read(Ini()), original);
                EXPECT_EQ(FilesInSetup(), std::set<std::string>{"hjpz.ini"});
            }
            fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
        }
    }
}

// Without the owner's write bit on setup, EraseSection on the missing file still succeeds because
// it needs no file, but WriteString must create one and fails, leaving setup empty.
TEST_F(PosixProfileStoreTest, CreatesNoFileInAReadOnlyDirectory) {
    fs::create_directories(m_drive / "setup");
    fs::permissions(m_drive / "setup", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_TRUE(m_store.EraseSection(iniPath, "ip"));
    EXPECT_FALSE(m_store.WriteString(iniPath, "ip", "ip", "1"));
    EXPECT_EQ(FilesInSetup(), std::set<std::string>{});
    fs::permissions(m_drive / "setup", fs::perms::owner_write, fs::perm_options::add);
}

// Opening a FIFO for reading waits for a writer, so each operation runs in a child that an
// alarm ends rather than the test hanging.
TEST_F(PosixProfileStoreTest, RefusesAtOnceWhatIsNoRegularFile) {
    // Each entry puts something other than a regular file at Ini(); the device case is a symbolic
    // link to /dev/null, which resolves to a character device.
    const std::pair<const char*, std::function<void(const fs::path&)>> kinds[] = {
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0666), 0); }},
        {"directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"socket",
         [](const fs::path& p) {
             const platform::posix::FileDescriptor fd(socket(AF_UNIX, SOCK_STREAM, 0));
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // address was zero-initialised and copy writes at most one byte less than sun_path
             // holds, so the path stays NUL-terminated.
             p.string().copy(address.sun_path, sizeof address.sun_path - 1);
             ASSERT_EQ(bind(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         }},
        {"device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
    };
    fs::create_directories(m_drive / "setup");
    for (const auto& [kind, create] : kinds) {
        create(Ini());
        // The type is recorded first so the later check shows the store did not replace the FIFO,
        // directory, socket or link with a regular file.
        const fs::file_type type = fs::status(Ini()).type();
        for (const auto& [name, operation] : changingOperations) {
            SCOPED_TRACE(std::string(kind) + ", " + name);
            // The child exits 0 when the operation fails and 1 when it succeeds. If it blocks,
            // alarm(5) ends it by SIGALRM, which WIFEXITED then reports as not returning; _exit
            // skips the child's copy of the test framework's shutdown.
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                alarm(5);
                _exit(operation(m_store, iniPath) ? 1 : 0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status)) << "the operation did not return";
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the operation reported success";
            EXPECT_EQ(fs::status(Ini()).type(), type);
            EXPECT_EQ(FilesInSetup(), std::set<std::string>{"hjpz.ini"});
        }
        // Removes the entry itself: for the device case this is the link, not /dev/null.
        fs::remove(Ini());
    }
}

TEST_F(PosixProfileStoreTest, WritesADanglingLinksTarget) {
    // Each lambda makes Ini() a link whose final target does not exist yet and returns that
    // target; the write must create the target and keep the link.
    const std::pair<const char*, std::function<fs::path()>> links[] = {
        {"relative",
         [&] {
             fs::create_symlink("../shared/hjpz.ini", Ini());
             return m_drive / "shared" / "hjpz.ini";
         }},
        {"absolute",
         [&] {
             fs::create_symlink(m_drive / "shared" / "hjpz.ini", Ini());
             return m_drive / "shared" / "hjpz.ini";
         }},
        {"a link to a dangling link",
         [&] {
             fs::create_symlink("next.ini", Ini());
             // A link to a link: setup/next.ini points on to the missing target, so the store must
             // follow both links before creating the file.
             fs::create_symlink("../shared/hjpz.ini", m_drive / "setup" / "next.ini");
             return m_drive / "shared" / "hjpz.ini";
         }},
    };
    for (const auto& [what, link] : links) {
        SCOPED_TRACE(what);
        fs::create_directories(m_drive / "setup");
        fs::create_directories(m_drive / "shared");
        const fs::path target = link();
        EXPECT_TRUE(m_store.WriteString(iniPath, "ip", "ip", "1"));
        EXPECT_TRUE(fs::is_symlink(Ini()));
        EXPECT_EQ(TempDir::Read(target), "[ip]\r\nip=1\r\n");
        // Both trees go so the next case starts with no link and no target.
        fs::remove_all(m_drive / "setup");
        fs::remove_all(m_drive / "shared");
    }
}

TEST_F(PosixProfileStoreTest, FailsOnALoopOfLinks) {
    fs::create_directories(m_drive / "setup");
    // The link points at itself, so resolving it can never end; the write fails and the link stays
    // the only entry.
    fs::create_symlink("hjpz.ini", Ini());
    EXPECT_FALSE(m_store.WriteString(iniPath, "ip", "ip", "1"));
    EXPECT_TRUE(fs::is_symlink(Ini()));
    EXPECT_EQ(FilesInSetup(), std::set<std::string>{"hjpz.ini"});
}

TEST_F(PosixProfileStoreTest, FailsForAnUnmappedDriveOrAMissingDirectory) {
    // Only C: is mapped to m_drive, so D: fails; a missing directory is not created to hold the
    // file either.
    EXPECT_FALSE(m_store.WriteString("D:\\hjpz.ini", "ip", "ip", "1"));
    EXPECT_FALSE(m_store.WriteString("C:\\missing\\hjpz.ini", "ip", "ip", "1"));
    EXPECT_FALSE(fs::exists(m_drive / "missing"));
}

TEST_F(PosixProfileStoreTest, AWriteFailingMidwayLeavesTheFileAsItWas) {
    // The file grows past 64 KiB, so its rewritten copy is bound to exceed the child's 16 KiB
    // limit.
    const std::string large = "[big]\r\n" + std::string(64 * 1024, 'x') + "\r\n";
    WriteIni(original + large);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Files may grow to 16 KiB: the new file of 64 KiB and more stops short.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16 * 1024, 16 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(m_store.WriteString(iniPath, "ip", "ip", "192.168.1.5") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported success";
    // Both the original content and the lone entry in setup show that the partial copy was
    // discarded and never put in place.
    EXPECT_EQ(TempDir::Read(Ini()), original + large);
    EXPECT_EQ(FilesInSetup(), std::set<std::string>{"hjpz.ini"});
}

TEST_F(PosixProfileStoreTest, RaisesForTextTheFileCannotHold) {
    // The shared table in a code page 936 file, and text that is no UTF-8 for a UTF-16 file.
    const std::string utf16 = std::string("\xFF\xFE[\0i\0p\0]\0", 10);
    std::vector<std::pair<std::string, profile_cases::UnholdableCase>> writes;
    for (const auto& c : profile_cases::unholdable)
        writes.emplace_back(original, c);
    // The value is not valid UTF-8, so a UTF-16 file cannot hold it; the expected message comes
    // with the case.
    writes.emplace_back(utf16, profile_cases::UnholdableCase{
                                   profile_cases::Op::WriteString, "ip", "ip", "\xED\xA0\x80",
                                   "值“\xED\xA0\x80”含有 UTF-16 无法表示的字符"});
    for (const auto& [before, c] : writes) {
        WriteIni(before);
        const std::string expected = profile_cases::UnholdableMessage(c, iniPath);
        // Perform must throw platform::Exception with exactly UnholdableMessage's text, and the
        // file must keep its earlier bytes either way.
        try {
            profile_cases::Perform(m_store, iniPath, c.op, c.section, c.key, c.value);
            ADD_FAILURE() << "no exception: " << expected;
        } catch (const platform::Exception& error) {
            EXPECT_EQ(error.what(), expected);
        }
        EXPECT_EQ(TempDir::Read(Ini()), before);
    }
}

// TIniFile over a read-only file: the section in original has the same bytes the first test's
// write of 服务器ip produced, so DeleteKey would change the file yet raises nothing, while
// EraseSection and WriteString raise "Unable to write to" with the program's path.
TEST(TIniFile, ReportsAnUnwritableFileAsTheRunTimeDoes) {
    TempDir drive;
    const fs::path ini = drive.Write("setup/hjpz.ini", original);
    fs::permissions(ini, fs::perms::owner_read);
    PosixProfileStore store{DriveMap(drive.Path().string())};
    platform::TIniFile config(store, iniPath);
    // Made after the file is set read-only, so the checks it enforces apply to the calls below;
    // the file must end unchanged.
    FilePermissionsEnforced enforced;

    EXPECT_NO_THROW(config.DeleteKey("服务器ip", "ip"));
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { config.EraseSection("ip"); },
             [&] { config.WriteString("服务器ip", "ip", "192.168.1.5"); }}) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const platform::Exception& error) {
            EXPECT_STREQ(error.what(), "Unable to write to C:\\setup\\hjpz.ini");
        }
    }
    EXPECT_EQ(TempDir::Read(ini), original);
}

} // namespace
