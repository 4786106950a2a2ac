/*
 * Tests FreeTdsDatabaseCommand.Execute, which connects using an OLE DB style connection string,
 * runs one statement and throws platform::Exception with a message when it fails. Connection
 * failures are checked with no server running. The FreeTdsAgainstEngine suite starts one engine,
 * with its browser on UDP 1434, shares it among its tests and restores a backup through each form
 * of data source. Error texts are compared whole, so their exact wording, the server's as well as
 * the command's own, is part of what is tested.
 */
#include "platform/freetds/FreeTdsDatabaseCommand.h"

#include "platform/posix/FileDescriptor.h"
#include "platform/rules/Exception.h"
#include "platform/rules/RunTime.h"
#include "tests/support/EngineProcess.h"
#include "tests/support/HostsFile.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// This holds everything except the data source, which each test appends; tulip is the sa password
// the engine accepts.
const std::string administrator = "Provider=SQLOLEDB.1;Password=tulip;Persist Security Info=True;"
                                  "User ID=sa;Initial Catalog=master;Data Source=";

// A new command is made for each call, so no state carries over between calls.
std::string ErrorOf(const std::string& dataSource, const std::string& command) {
    try {
        platform::FreeTdsDatabaseCommand().Execute(administrator + dataSource, command);
    } catch (const platform::Exception& error) {
        return error.what();
    }
    return "no error";
}

// A loopback TCP port that nothing listens on: bound to find a free one, then closed.
int ClosedPort() {
    // Binding to port 0 lets the kernel pick a free port, which getsockname reads back; the
    // descriptor closes when the function returns, leaving nothing listening on that port.
    const platform::posix::FileDescriptor socket(::socket(AF_INET, SOCK_STREAM, 0));
    const int fd = socket.Get();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

TEST(FreeTdsDatabaseCommand, RefusedPortNamesTheDataSource) {
    const std::string source = "127.0.0.1," + std::to_string(ClosedPort());
    const std::string error = ErrorOf(source, "SELECT 1");
    // rfind at position 0 checks that the message starts with the data-source prefix; the rest of
    // the message is the library's reason.
    EXPECT_EQ(error.rfind("无法连接数据库服务器“" + source + "”：", 0), 0u) << error;
}

TEST(FreeTdsDatabaseCommand, NoBrowserSaysSo) {
    EXPECT_EQ(ErrorOf("127.0.0.1\\home", "SELECT 1"),
              "无法连接数据库服务器“127.0.0.1\\home”：“127.0.0.1”上没有 SQL Server Browser "
              "回答实例“home”的查询");
}

// A stand-in engine as the instance "home" on loopback, its browser on UDP 1434, shared
// by the tests below; each backup lies in a folder of its own.
class FreeTdsAgainstEngine : public testing::Test {
protected:
    // Runs once before the suite's first test, and the engine lives until TearDownTestSuite.
    static void SetUpTestSuite() {
        testing_support::EngineProcessOptions options;
        options.browserPort = 1434;
        engine = std::make_unique<testing_support::EngineProcess>(options);
    }
    static void TearDownTestSuite() { engine.reset(); }

    // The Windows path under which the engine finds a copy of zabo.bak in the folder.
    std::string Backup(const std::string& folder) {
        // Each call needs a folder of its own, because copy_file with default options throws when
        // the file already exists.
        const auto file = m_files / folder / "zabo.bak";
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::copy_file(ZABO_BACKUP, file);
        return WindowsPath(file);
    }

    static std::string WindowsPath(const std::filesystem::path& hostPath) {
        // For example, /tmp/t/0/zabo.bak becomes Z:\tmp\t\0\zabo.bak.
        std::string path = "Z:" + hostPath.string();
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

    static std::string Restore(const std::string& backup) {
        return " RESTORE DATABASE zabo FROM disk = " + platform::QuotedStr(backup);
    }

    static bool Restored() {
        // Returns true once any file in the engine's data directory has a name starting with zabo.
        for (const auto& entry : std::filesystem::directory_iterator(engine->DataDirectory()))
            if (entry.path().filename().string().rfind("zabo", 0) == 0)
                return true;
        return false;
    }

    static std::unique_ptr<testing_support::EngineProcess> engine;
    testing_support::TempDir m_files;
};

std::unique_ptr<testing_support::EngineProcess> FreeTdsAgainstEngine::engine;

TEST_F(FreeTdsAgainstEngine, RestoresThroughEveryKindOfDataSource) {
    std::vector<std::string> sources{"127.0.0.1\\home",
                                     "127.0.0.1," + std::to_string(engine->Port())};
    // A host name only where resolving it asks nobody off this computer.
    if (testing_support::HostsFileMapsToLoopback("localhost"))
        sources.push_back("localhost\\HOME");
    // The index names the folder, so every restore reads its own copy of the backup.
    for (std::size_t i = 0; i < sources.size(); ++i)
        EXPECT_EQ(ErrorOf(sources[i], Restore(Backup(std::to_string(i)))), "no error")
            << sources[i];
    EXPECT_TRUE(Restored());
}

TEST_F(FreeTdsAgainstEngine, BackupPathsWithQuotesAndChineseRestore) {
    for (const std::string folder : {"it's", "筠栎 安装"})
        EXPECT_EQ(ErrorOf("127.0.0.1\\home", Restore(Backup(folder))), "no error") << folder;
}

TEST_F(FreeTdsAgainstEngine, WrongPasswordGivesTheServersLoginFailure) {
    try {
        // This connection string has no Provider and lists its fields in another order; the error
        // text is the server's own, with nothing added.
        platform::FreeTdsDatabaseCommand().Execute(
            "User ID=sa;Password=tulips;Initial Catalog=master;Data Source=127.0.0.1\\home",
            "SELECT 1");
        FAIL() << "logged in";
    } catch (const platform::Exception& error) {
        EXPECT_STREQ(error.what(), "Login failed for user 'sa'.");
    }
}

TEST_F(FreeTdsAgainstEngine, MissingBackupGivesWhatFailedThenTheEnd) {
    const std::string missing = WindowsPath(m_files / "missing.bak");
    // Both server messages are joined with a newline: the cause comes first and the statement's
    // end second.
    EXPECT_EQ(ErrorOf("127.0.0.1\\home", Restore(missing)),
              "Cannot open backup device '" + missing +
                  "'. Operating system error 2(The system cannot find the file specified.).\n"
                  "RESTORE DATABASE is terminating abnormally.");
}

TEST_F(FreeTdsAgainstEngine, AFailureDoesNotCarryOverToTheNextCommand) {
    platform::FreeTdsDatabaseCommand command;
    // The same command object is used: after the failure the next Execute succeeds, so the first
    // statement's error is not raised again.
    EXPECT_THROW(command.Execute(administrator + "127.0.0.1\\home", "RESTORE nothing"),
                 platform::Exception);
    EXPECT_NO_THROW(command.Execute(administrator + "127.0.0.1\\home", Restore(Backup("again"))));
}

} // namespace
