/*
 * Starts the engine as a separate process and talks to it through tsql, freebcp, raw TDS
 * connections and UDP datagrams to its browser port. The tests cover login, RESTORE DATABASE with
 * its messages and failures, keeping databases across a restart, bulk export, and the addresses
 * the engine listens on. Backup paths are written as the launcher writes them: the host path on
 * drive Z with backslashes, inside a script with apostrophes doubled. One fixture instead builds
 * an Engine in this process with a wait that fails on demand, to check that both of its loops go
 * on, log the failure once each and still stop.
 */
#include "engine/Engine.h"
#include "platform/ErrorText.h"
#include "platform/posix/FileDescriptor.h"
#include "tests/engine/RawTdsClient.h"
#include "tests/support/EngineProcess.h"
#include "tests/support/EnvironmentVariable.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tsql.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing_support::EngineProcess;
using testing_support::EngineProcessOptions;
using testing_support::EnvironmentVariable;
using testing_support::RawTdsClient;
using testing_support::RunTsql;
using testing_support::TempDir;

// The host path as the launcher names it, on drive Z.
std::string WindowsPath(const std::filesystem::path& path) {
    // Example: /tmp/x/zabo.bak becomes Z:\tmp\x\zabo.bak; only slashes are turned, nothing else
    // changes.
    std::string windows = "Z:" + path.string();
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    return windows;
}

// Builds the tsql script that restores `database` from `backup`, ending with go so that tsql sends
// the batch.
std::string RestoreScript(const std::string& database, const std::filesystem::path& backup) {
    std::string quoted;
    // Each apostrophe is doubled, as inside a T-SQL string literal, so Z:\it's comes out as
    // Z:\it''s.
    for (char c : WindowsPath(backup)) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    // Exactly as the launcher words it, leading blank included.
    return " RESTORE DATABASE " + database + " FROM disk = '" + quoted + "'\ngo\n";
}

constexpr const char* listDatabases = "SELECT name FROM sys.databases\ngo\n";

TEST(Engine, LogsInWithTheConfiguredLogin) {
    EngineProcess engine;
    const std::string output = RunTsql(engine.Port(), "select @@version\ngo\n");
    // The version text in the output shows that the login succeeded and that a query ran.
    EXPECT_THAT(output, HasSubstr("Stand-in database engine"));
}

TEST(Engine, RefusesAWrongLoginAsTheServerDoes) {
    EngineProcess engine;
    // Each pair differs from the configured sa and tulip in one respect only; the third differs
    // only in case, so the password must be compared with its case.
    for (const auto& [user, password] :
         {std::pair{"sa", "tulip2"}, {"sb", "tulip"}, {"sa", "TULIP"}}) {
        const std::string output = RunTsql(engine.Port(), listDatabases, user, password);
        EXPECT_THAT(output, HasSubstr("Msg 18456 (severity 14, state 1)"));
        EXPECT_THAT(output, HasSubstr(std::string("\"Login failed for user '") + user + "'.\""));
        // No database name appears, so the listing after the refused login was not run.
        EXPECT_THAT(output, Not(HasSubstr("master")));
    }
}

TEST(Engine, RestoresTheBackupAndListsTheDatabase) {
    EngineProcess engine;
    const std::string output =
        RunTsql(engine.Port(), RestoreScript("zabo", ZABO_BACKUP) + listDatabases);
    EXPECT_THAT(output, HasSubstr("Msg 4035 (severity 0, state 1)"));
    EXPECT_THAT(output, HasSubstr("for database 'zabo', file 'zabo' on file 1."));
    EXPECT_THAT(output, HasSubstr("\"RESTORE DATABASE successfully processed "));
    // The restored database follows the four system ones, and the count covers all five.
    EXPECT_THAT(output, HasSubstr("master\ntempdb\nmodel\nmsdb\nzabo\n(5 rows affected)"));
}

TEST(Engine, ReportsABackupThatCannotBeRestored) {
    const TempDir files;
    const auto notABackup = files.Write("notes.bak", "just some text, no backup");
    struct Case {
        std::filesystem::path backup;
        std::string heading;
        std::string text;
    };
    const auto missing = files / "missing.bak";
    const auto noFolder = files / "no-folder" / "zabo.bak";
    const auto fifo = files / "fifo.bak";
    // A named pipe exists but is no regular file; the case below expects it to be reported as
    // access denied rather than read.
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0644));
    // A missing file and a missing parent folder give different operating system errors, each with
    // its own text; content that is no backup gets a different message altogether.
    const Case cases[] = {
        {missing, "Msg 3201 (severity 16, state 2)",
         "\"Cannot open backup device '" + WindowsPath(missing) +
             "'. Operating system error 2(The system cannot find the file specified.).\""},
        {noFolder, "Msg 3201 (severity 16, state 2)",
         "\"Cannot open backup device '" + WindowsPath(noFolder) +
             "'. Operating system error 3(The system cannot find the path specified.).\""},
        {fifo, "Msg 3201 (severity 16, state 2)",
         "\"Cannot open backup device '" + WindowsPath(fifo) +
             "'. Operating system error 5(Access is denied.).\""},
        {notABackup, "Msg 3241 (severity 16, state 0)",
         "\"The media family on device '" + WindowsPath(notABackup) +
             "' is incorrectly formed. SQL Server cannot process this media family.\""},
    };
    EngineProcess engine;
    for (const Case& entry : cases) {
        const std::string output =
            RunTsql(engine.Port(), RestoreScript("zabo", entry.backup) + listDatabases);
        EXPECT_THAT(output, HasSubstr(entry.heading));
        EXPECT_THAT(output, HasSubstr(entry.text));
        EXPECT_THAT(output, HasSubstr("Msg 3013 (severity 16, state 1)"));
        EXPECT_THAT(output, HasSubstr("\"RESTORE DATABASE is terminating abnormally.\""));
        // After each failed restore the listing still shows only the four system databases.
        EXPECT_THAT(output, HasSubstr("msdb\n(4 rows affected)"));
    }
}

TEST(Engine, TakesAPathWithAnApostropheDoubled) {
    const TempDir files;
    const auto backup = files / "it's here" / "zabo.bak";
    std::filesystem::create_directories(backup.parent_path());
    // The apostrophe is in a folder name, so RestoreScript must double it for the path to reach
    // the engine intact.
    std::filesystem::copy_file(ZABO_BACKUP, backup);
    EngineProcess engine;
    const std::string output =
        RunTsql(engine.Port(), RestoreScript("zabo", backup) + listDatabases);
    EXPECT_THAT(output, HasSubstr("RESTORE DATABASE successfully processed"));
    EXPECT_THAT(output, HasSubstr("msdb\nzabo\n"));
}

TEST(Engine, KeepsRestoredDatabasesAcrossARestart) {
    EngineProcess engine;
    // The mixed-case name also shows that the case of the name survives the restart.
    RunTsql(engine.Port(), RestoreScript("Zabo", ZABO_BACKUP));
    const int status = engine.Stop();
    // The engine must exit normally with status 0 before the same EngineProcess starts it again.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    engine.Start();
    EXPECT_THAT(RunTsql(engine.Port(), listDatabases), HasSubstr("msdb\nZabo\n(5 rows affected)"));
}

TEST(Engine, ExportsTheDatabaseListWithTheBulkCopyTool) {
    EngineProcess engine;
    RunTsql(engine.Port(), RestoreScript("zabo", ZABO_BACKUP));
    const TempDir work;
    const auto names = work / "names.txt";
    // The tool learns the query's columns first, with SET FMTONLY ON.
    const auto result = testing_support::RunCommand(
        "timeout 30 freebcp 'SELECT name FROM sys.databases' queryout " +
        testing_support::ShellQuoted(names) + " -c -S 127.0.0.1:" + std::to_string(engine.Port()) +
        " -U sa -P tulip 2>&1");
    // timeout limits the tool to 30 seconds, so a hang fails the test instead of stalling it; 2>&1
    // keeps its errors in the output shown on failure.
    EXPECT_EQ(0, result.exitCode) << result.output;
    // In character mode the file holds each name on its own line, in the order the engine listed
    // them.
    EXPECT_EQ("master\ntempdb\nmodel\nmsdb\nzabo\n", TempDir::Read(names));
}

// Builds an IPv4 socket address from dotted text, with the port turned into network byte order.
sockaddr_in IPv4(const std::string& numeric, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    ::inet_pton(AF_INET, numeric.c_str(), &address.sin_addr);
    return address;
}

// Sends one datagram and waits up to 500 ms for one answer. The first three bytes of the answer
// are dropped and the rest is returned; nothing comes back when no answer arrives in time or when
// it has three bytes or fewer.
std::optional<std::string> AskBrowser(std::uint16_t port, const std::string& request,
                                      const std::string& to = "127.0.0.1") {
    const platform::posix::FileDescriptor socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    const int fd = socket.Get();
    sockaddr_in address = IPv4(to, port);
    ::sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&address),
             sizeof address);
    pollfd readable{fd, POLLIN, 0};
    std::optional<std::string> answer;
    // poll returns 1 only when the socket became readable within the timeout, and 0 when the time
    // ran out.
    if (::poll(&readable, 1, 500) == 1) {
        char buffer[2048];
        const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
        if (count > 3)
            answer = std::string(buffer + 3, static_cast<std::size_t>(count - 3));
    }
    return answer;
}

TEST(Engine, BrowserAnswersForItsInstanceOnly) {
    EngineProcess engine;
    const std::string tcp = ";tcp;" + std::to_string(engine.Port()) + ";;";
    // The request holds a NUL byte, so its length is given explicitly; built from the literal
    // alone, the string would stop at the NUL.
    const auto home = AskBrowser(engine.BrowserPort(), std::string("\x04HOME\0", 6));
    ASSERT_TRUE(home);
    // The instance name is matched regardless of case: HOME was asked for and home answered.
    EXPECT_THAT(*home, HasSubstr(";InstanceName;home;IsClustered;No;Version;"));
    EXPECT_THAT(*home, HasSubstr(tcp));
    // A request naming another instance gets no answer at all within the wait.
    EXPECT_FALSE(AskBrowser(engine.BrowserPort(), std::string("\x04other\0", 7)));
    const auto all = AskBrowser(engine.BrowserPort(), "\x03");
    ASSERT_TRUE(all);
    EXPECT_THAT(*all, HasSubstr(tcp));
}

// An engine in this process whose loops' wait fails, as poll does short of memory, while
// `failing` is set; what it logs is kept.
class EngineWithAFailingWait {
public:
    EngineWithAFailingWait() : m_engine(Config(), platform::DriveMap(m_work.Path().string())) {}

    engine::Engine& Engine() { return m_engine; }
    void StopFailing() { m_failing = false; }
    // Until the wait has failed that many times, or a few seconds have passed.
    void AwaitFailures(int count) const {
        // 300 rounds of 10 ms limit the wait to about three seconds.
        for (int i = 0; i < 300 && m_failures < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<std::string> Log() {
        const std::lock_guard lock(m_logMutex);
        return m_log;
    }

private:
    engine::EngineConfig Config() {
        engine::EngineConfig config;
        config.login = "sa";
        config.password = "tulip";
        // Port 0 lets the system pick a free port, which the test reads back through BrowserPort.
        config.browserPort = 0;
        config.dataDirectory = m_work / "data";
        config.computerName = "SETUPBOX";
        // Replaces the engine's wait. While m_failing is set, each call counts a failure, sets
        // errno to ENOMEM and reports Failed at once without waiting; afterwards calls pass
        // through to WaitReadable.
        config.wait = [this](std::span<platform::Watched> watched, int timeoutMs) {
            if (!m_failing)
                return platform::WaitReadable(watched, timeoutMs);
            ++m_failures;
            errno = ENOMEM;
            return platform::WaitOutcome::Failed;
        };
        // Lines can arrive while the test reads them, hence the mutex that Log also takes.
        config.log = [this](const std::string& line) {
            const std::lock_guard lock(m_logMutex);
            m_log.push_back(line);
        };
        return config;
    }

    TempDir m_work;
    // Starts set, so the engine's very first wait already fails.
    std::atomic<bool> m_failing{true};
    std::atomic<int> m_failures{0};
    std::mutex m_logMutex;
    std::vector<std::string> m_log;
    // Declared last: its constructor runs Config, whose lambdas capture this and use m_work, the
    // flags and the log, all built by then and destroyed only after the engine.
    engine::Engine m_engine;
};

TEST(Engine, GoesOnServingOnceItsWaitStopsFailingHavingSaidSoOnce) {
    EngineWithAFailingWait failing;
    // Both loops fail a few times over.
    failing.AwaitFailures(6);
    failing.StopFailing();
    RawTdsClient client(failing.Engine().Port());
    EXPECT_TRUE(client.Login());
    // The browser loop also recovered: it answers a request after its own waits failed.
    EXPECT_TRUE(AskBrowser(failing.Engine().BrowserPort(), "\x03"));
    const std::string why = platform::ErrorText(ENOMEM);
    // Exactly two lines, each naming the error, one per loop, however many times each wait failed.
    EXPECT_THAT(failing.Log(), ElementsAre(HasSubstr(why), HasSubstr(why)));
}

TEST(Engine, StopsWhileItsWaitFails) {
    EngineWithAFailingWait failing;
    failing.AwaitFailures(4);
    // The test passes if Stop returns while every wait fails at once.
    failing.Engine().Stop();
}

// Whether a TCP connection to the address and port is taken.
bool Accepts(const std::string& numeric, std::uint16_t port) {
    const platform::posix::FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address = IPv4(numeric, port);
    // connect returns 0 only when the connection was made.
    return ::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
           0;
}

// Reached under this computer's name: on every address the name resolves to and on
// 127.0.0.1, never on another. A numeric name resolves to itself, asking nobody.
TEST(Engine, ListensUnderTheComputersNameOnItsAddressesAndLoopbackOnly) {
    struct Case {
        const char* computerName;
        std::vector<std::string> answering;
        std::vector<std::string> silent;
        const char* logged;
    };
    const Case cases[] = {
        {"127.0.1.1",
         {"127.0.1.1", "127.0.0.1"},
         {"127.0.0.2", "127.0.1.2"},
         "listening on 127.0.1.1, 127.0.0.1 tcp "},
        {"127.0.0.1", {"127.0.0.1"}, {"127.0.1.1"}, "listening on 127.0.0.1 tcp "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.computerName);
        // Set before the engine starts, since the listen address computer-name is resolved from
        // it.
        const EnvironmentVariable name("COMPUTERNAME", c.computerName);
        EngineProcessOptions options;
        options.listenAddress = "computer-name";
        EngineProcess engine(options);
        for (const std::string& address : c.answering) {
            // Both the TCP listener and the browser must answer on each address the name maps to.
            EXPECT_TRUE(Accepts(address, engine.Port())) << address;
            const auto answer = AskBrowser(engine.BrowserPort(), "\x03", address);
            ASSERT_TRUE(answer) << address;
            EXPECT_THAT(*answer, HasSubstr(";tcp;" + std::to_string(engine.Port()) + ";"));
        }
        for (const std::string& address : c.silent) {
            // These are loopback addresses too, so they show that the engine binds the named
            // addresses and not every address.
            EXPECT_FALSE(Accepts(address, engine.Port())) << address;
            EXPECT_FALSE(AskBrowser(engine.BrowserPort(), "\x03", address)) << address;
        }
        // The start-up line names the addresses in order, the resolved ones before 127.0.0.1.
        EXPECT_THAT(engine.Output(), HasSubstr(c.logged));
    }
}

// On the private hosts that tests/CMakeLists.txt and tests/engine/CMakeLists.txt
// make, each known by its host name: the engine listens on the addresses of this computer
// that its name resolves to, and 127.0.0.1; a name that resolves to none of them (another
// computer's address, the wildcard, digits alone) keeps it from starting, saying so.
TEST(EngineOnAPrivateHost, ListensOnlyOnThisComputersAddresses) {
    // Runs only where the variable is exactly 1; elsewhere the host names below would not match.
    const char* privateHost = std::getenv("LAUNCHER_PRIVATE_HOST");
    if (privateHost == nullptr || std::string(privateHost) != "1")
        GTEST_SKIP() << "runs on the private hosts that ctest makes for it";
    struct Case {
        const char* hostName;
        const char* listening;
        const char* refusal;
    };
    const Case cases[] = {
        // Its host file also maps the name to a stale 192.0.2.7, which no interface has.
        {"setupbox", "listening on 127.0.1.1, 127.0.0.1 tcp ", nullptr},
        {"setupbox.example.org", "listening on 127.0.1.1, 127.0.0.1 tcp ", nullptr},
        {"setupbox.example.org.", "listening on 127.0.1.1, 127.0.0.1 tcp ", nullptr},
        {"stalebox", nullptr, "(stalebox: 192.0.2.7, no address of this computer)"},
        {"wildbox", nullptr, "(wildbox: 0.0.0.0, no address of this computer)"},
        {"12345", nullptr, "(12345: digits alone, read as an address)"},
    };
    std::array<char, 256> host{};
    // One byte is held back, so the zeroed buffer stays NUL-terminated even if the name is cut
    // short.
    ASSERT_EQ(::gethostname(host.data(), host.size() - 1), 0);
    const auto found = std::find_if(std::begin(cases), std::end(cases), [&](const Case& c) {
        return std::string(c.hostName) == host.data();
    });
    // Each private host needs its own case; an unknown host fails instead of passing unnoticed.
    ASSERT_NE(found, std::end(cases)) << "no case for the host " << host.data();
    const EnvironmentVariable nameOfTheHost("COMPUTERNAME", "");
    EngineProcessOptions options;
    options.listenAddress = "computer-name";
    // A refused start reaches the test as the runtime_error thrown by EngineProcess; reaching
    // ADD_FAILURE means the engine started anyway.
    if (found->refusal != nullptr) {
        try {
            EngineProcess engine(options);
            ADD_FAILURE() << "the engine started: " << engine.Output();
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr("cannot listen under this computer's name"));
            EXPECT_THAT(error.what(), HasSubstr(found->refusal));
        }
        return;
    }
    EngineProcess engine(options);
    for (const std::string address : {"127.0.1.1", "127.0.0.1"}) {
        EXPECT_TRUE(Accepts(address, engine.Port())) << address;
        EXPECT_TRUE(AskBrowser(engine.BrowserPort(), "\x03", address)) << address;
    }
    EXPECT_THAT(engine.Output(), HasSubstr(found->listening));
    // The stale address from the host file must not appear among the addresses listened on.
    EXPECT_THAT(engine.Output(), Not(HasSubstr("192.0.2.7")));
}

// What --make-backup cannot read whole, a folder say, is refused: no backup of nothing.
TEST(Engine, MakesABackupOnlyOfContentItCanRead) {
    const TempDir folder;
    folder.Write("content.txt", "zabo");
    std::filesystem::create_directory(folder / "a-folder");
    // Only the readable file yields a backup; a folder and a missing path exit with 1 and leave no
    // file behind.
    const struct {
        const char* content;
        int exitCode;
    } cases[] = {{"content.txt", 0}, {"a-folder", 1}, {"missing.txt", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        const auto backup = folder / (std::string(c.content) + ".bak");
        const auto result = testing_support::RunCommand(
            testing_support::ShellQuoted(EngineProcess::BinaryPath()) + " --make-backup " +
            testing_support::ShellQuoted(backup) + " --database zabo --content " +
            testing_support::ShellQuoted(folder / c.content) + " 2>/dev/null");
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(std::filesystem::exists(backup), c.exitCode == 0);
    }
}

TEST(Engine, UnderANameWithoutAddressFailsToStartSayingSo) {
    // A label longer than DNS allows fails in the resolver itself: no query leaves.
    const std::string unresolvable(70, 'x');
    const EnvironmentVariable name("COMPUTERNAME", unresolvable);
    EngineProcessOptions options;
    options.listenAddress = "computer-name";
    try {
        EngineProcess engine(options);
        ADD_FAILURE() << "the engine started";
    } catch (const std::runtime_error& error) {
        // The start of the message is fixed up to the opening parenthesis; what follows it is left
        // unchecked.
        EXPECT_THAT(error.what(),
                    HasSubstr("the engine exited at start: tdsengine: cannot listen "
                              "under this computer's name " +
                              unresolvable + ": it resolves to no address of this computer ("));
    }
}

} // namespace
