#include "platform/freetds/FreeTdsDatabaseCommand.h"

#include "platform/HostComputerName.h"
#include "platform/freetds/BrowserLookup.h"
#include "platform/freetds/DbLib.h"
#include "platform/rules/ConnectionString.h"
#include "platform/rules/DatabaseFailure.h"
#include "platform/rules/Exception.h"
#include "platform/rules/Messages.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint16_t defaultPort = 1433;

// What db-lib reported during one Execute.
struct Diagnostics {
    std::vector<std::string> serverErrors;
    std::vector<std::string> libraryErrors;
    // Every message of the server, information included, with its number, for the log.
    std::vector<std::string>& serverMessages;
};

// db-lib's handlers are process-wide functions; they report into the Execute that runs.
Diagnostics* listening = nullptr;

class Listening {
public:
    explicit Listening(Diagnostics& diagnostics) { listening = &diagnostics; }
    ~Listening() { listening = nullptr; }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;
};

int OnServerMessage(DBPROCESS*, DBINT number, int state, int severity, char* text, char*, char*,
                    int) {
    if (listening == nullptr || text == nullptr)
        return 0;
    listening->serverMessages.push_back("Msg " + std::to_string(number) + ", Level " +
                                        std::to_string(severity) + ", State " +
                                        std::to_string(state) + ": " + text);
    // Severity 10 and below are progress and information ("changed database context",
    // "percent processed"), not failures.
    if (severity > 10)
        listening->serverErrors.emplace_back(text);
    return 0;
}

int OnLibraryError(DBPROCESS*, int, int error, int osError, char* text, char* osText) {
    // SYBESMSG only says that the server sent an error, which the server's text says better.
    if (listening != nullptr && error != SYBESMSG && text != nullptr) {
        std::string message = text;
        // db-lib passes 0 ("Success") for failures that had no system error, a timeout say.
        if (osError != DBNOERR && osError != 0 && osText != nullptr && *osText != '\0')
            message += std::string(" (") + osText + ")";
        auto& errors = listening->libraryErrors;
        if (std::find(errors.begin(), errors.end(), message) == errors.end())
            errors.push_back(std::move(message));
    }
    // INT_EXIT would end the process; cancelling makes the db-lib call fail instead, which
    // for a timeout also stops the wait.
    return INT_CANCEL;
}

[[noreturn]] void CannotConnect(const std::string& source, const std::string& reason) {
    throw Exception(messages::CannotConnect(source, reason));
}

// db-lib takes "host:port", with an IPv6 address in brackets.
std::string ServerName(const std::string& host, std::uint16_t port) {
    const bool ipv6 = host.find(':') != std::string::npos;
    return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::string ResolveServer(const DataSource& source, Clock::time_point deadline) {
    if (source.port)
        return ServerName(source.host, *source.port);
    if (source.instance.empty())
        return ServerName(source.host, defaultPort);
    try {
        const auto endpoint = freetds::LookupInstance(source.host, source.instance, deadline);
        return ServerName(endpoint.address, endpoint.port);
    } catch (const Exception& failure) {
        CannotConnect(source.text, failure.what());
    }
}

const freetds::DbLib& StartDbLib() {
    const freetds::DbLib& db = freetds::LoadDbLib();
    static const bool started = [&db] {
        if (db.dbinit() == FAIL)
            return false;
        // Right after dbinit, so that no message goes to db-lib's own printing.
        db.dberrhandle(OnLibraryError);
        db.dbmsghandle(OnServerMessage);
        return true;
    }();
    if (!started)
        throw Exception(messages::CannotStartDatabaseLibrary("dbinit"));
    return db;
}

using Login = std::unique_ptr<LOGINREC, decltype(freetds::DbLib::dbloginfree)>;
using Connection = std::unique_ptr<DBPROCESS, decltype(freetds::DbLib::dbclose)>;

Login MakeLogin(const freetds::DbLib& db, const ConnectionSettings& settings) {
    Login login(db.dblogin(), db.dbloginfree);
    if (!login)
        CannotConnect(settings.dataSource.text, messages::NoLoginRecord());
    const bool ready =
        db.dbsetlname(login.get(), settings.user.c_str(), DBSETUSER) != FAIL &&
        db.dbsetlname(login.get(), settings.password.c_str(), DBSETPWD) != FAIL &&
        db.dbsetlname(login.get(), "launcher", DBSETAPP) != FAIL &&
        db.dbsetlname(login.get(), "UTF-8", DBSETCHARSET) != FAIL &&
        // A fixed version: the automatic one retries with another and ignores the timeout.
        db.dbsetlversion(login.get(), DBVERSION_74) != FAIL &&
        (settings.catalog.empty() ||
         db.dbsetlname(login.get(), settings.catalog.c_str(), DBSETDBNAME) != FAIL);
    if (!ready)
        CannotConnect(settings.dataSource.text, messages::LoginTooLong());
    return login;
}

// Every result and row must be read: a server stops a restore that its client stops
// reading, leaving the database half restored.
void DrainResults(const freetds::DbLib& db, DBPROCESS* process) {
    for (;;) {
        const RETCODE result = db.dbresults(process);
        if (result == NO_MORE_RESULTS || (result == FAIL && db.dbdead(process)))
            return;
        if (result == FAIL)
            continue;
        STATUS row;
        while ((row = db.dbnextrow(process)) != NO_MORE_ROWS && row != FAIL) {
        }
    }
}

} // namespace

void FreeTdsDatabaseCommand::Execute(const std::string& connectionString,
                                     const std::string& commandText) {
    m_serverMessages.clear();
    const freetds::DbLib& db = StartDbLib();
    const ConnectionSettings settings = ParseConnectionString(connectionString);
    const std::string& source = settings.dataSource.text;
    const auto deadline = Clock::now() + connectTimeout;
    Diagnostics heard{{}, {}, m_serverMessages};
    Listening listen(heard);

    // This computer's own name is handed on as its first address of this computer, as
    // Windows would resolve it: never another computer's address that a host file gives it.
    DataSource resolvable = settings.dataSource;
    if (const std::optional<ResolvedName> own = ResolveThisComputer(resolvable.host)) {
        if (own->addresses.empty())
            CannotConnect(source,
                          messages::CannotResolveComputerName(resolvable.host, own->failure));
        resolvable.host = own->addresses.front().numeric;
    }
    const std::string server = ResolveServer(resolvable, deadline);
    const Login login = MakeLogin(db, settings);
    const auto left = std::chrono::ceil<std::chrono::seconds>(deadline - Clock::now());
    db.dbsetlogintime(std::max<int>(1, static_cast<int>(left.count())));
    db.dbsettime(static_cast<int>(commandTimeout.count()));

    const Connection connection(db.tdsdbopen(login.get(), server.c_str(), 0), db.dbclose);
    if (!connection)
        RaiseDatabaseFailure(heard.serverErrors, heard.libraryErrors, source,
                             DatabaseStage::Connecting);

    const bool sent = db.dbcmd(connection.get(), commandText.c_str()) != FAIL &&
                      db.dbsqlexec(connection.get()) != FAIL;
    DrainResults(db, connection.get());
    if (!heard.serverErrors.empty() || !sent || db.dbdead(connection.get()))
        RaiseDatabaseFailure(heard.serverErrors, heard.libraryErrors, source,
                             DatabaseStage::Running);
}

} // namespace platform
