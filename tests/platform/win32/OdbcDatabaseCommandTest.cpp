/*
 * Tests OdbcDatabaseCommand against the local engine's instance "home". A restore that succeeds
 * throws nothing. A failure's exception text is the server's own message. The numbered records
 * stay readable through ServerMessages after the throw. An instance that does not answer gives the
 * CannotConnect text. ConnectionString builds the login, and Failure returns the exception text or
 * "no exception".
 */
#include "platform/odbc/OdbcDatabaseCommand.h"

#include "platform/rules/Exception.h"
#include "platform/rules/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::OdbcDatabaseCommand;

// The engine the test run started on loopback as "home", with its browser on UDP 1434; the
// backup lies in its folder, named here by the path Wine gives the host's root.
std::string ConnectionString(const std::string& password, const std::string& instance = "home") {
    return "Provider=SQLOLEDB.1;Password=" + password +
           ";Persist Security Info=True;User ID=sa;Initial Catalog=master;Data Source=127.0.0.1\\" +
           instance;
}

std::string Restore(const std::string& backup) {
    return " RESTORE DATABASE zabo FROM disk = '" + backup + "'";
}

std::string Failure(const std::string& connectionString, const std::string& command) {
    try {
        OdbcDatabaseCommand().Execute(connectionString, command);
    } catch (const platform::Exception& error) {
        return error.what();
    }
    return "no exception";
}

TEST(OdbcDatabaseCommand, RestoresTheBackupThroughTheDriverSqlServer) {
    EXPECT_NO_THROW(
        OdbcDatabaseCommand().Execute(ConnectionString("tulip"), Restore(ENGINE_BACKUP)));
}

TEST(OdbcDatabaseCommand, RaisesTheServersOwnWords) {
    std::string missing = ENGINE_BACKUP;
    // Keeps the backup's folder and swaps the file name: "...\folder\x.bak" becomes
    // "...\folder\missing.bak". With no backslash, rfind gives npos, npos + 1 is 0, and the whole
    // path is replaced.
    missing.replace(missing.rfind('\\') + 1, std::string::npos, "missing.bak");
    const struct {
        const char* what;
        std::string connectionString;
        std::string command;
        std::string expected;
    } failures[] = {
        {"wrong password", ConnectionString("wrong"), "SELECT 1", "Login failed for user 'sa'."},
        {"missing backup", ConnectionString("tulip"), Restore(missing),
         "Cannot open backup device '" + missing +
             "'. Operating system error 2(The system cannot find the file specified.).\n"
             "RESTORE DATABASE is terminating abnormally."},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        // The whole what() text must match exactly, with several server records joined by "\n" as
        // in the missing-backup case.
        EXPECT_EQ(Failure(failure.connectionString, failure.command), failure.expected);
    }
}

// What support reads in the log: the server's records with their numbers.
TEST(OdbcDatabaseCommand, KeepsTheServersMessagesWithTheirNumbers) {
    std::string missing = ENGINE_BACKUP;
    missing.replace(missing.rfind('\\') + 1, std::string::npos, "missing.bak");
    // One object is kept so that its ServerMessages can be read after Execute has thrown.
    OdbcDatabaseCommand command;
    EXPECT_THROW(command.Execute(ConnectionString("tulip"), Restore(missing)), platform::Exception);
    const std::vector<std::string> messages = command.ServerMessages();
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& message) {
        // Each kept record starts with "Msg <number>, SQLSTATE ", then the server's text.
        return message.rfind("Msg 3201, SQLSTATE ", 0) == 0 &&
               message.find("Cannot open backup device") != std::string::npos;
    })) << testing::PrintToString(messages);
}

TEST(OdbcDatabaseCommand, NamesTheDataSourceWhenNoInstanceAnswers) {
    const std::string message = Failure(ConnectionString("tulip", "nothere"), "SELECT 1");
    // Only a prefix is compared: the text CannotConnect gives for an empty detail must begin the
    // message, whatever detail the driver adds.
    EXPECT_EQ(message.rfind(platform::messages::CannotConnect("127.0.0.1\\nothere", ""), 0), 0u)
        << message;
}

} // namespace
