#pragma once

#include "platform/DatabaseCommand.h"

namespace platform {

// The database command over ODBC with the driver "SQL Server", which every Windows has. The
// connection string's Data Source, User ID, Password and Initial Catalog become SERVER, UID,
// PWD and DATABASE (the driver finds `host\instance` through the SQL Server Browser). 15 s
// to log in, 30 s for the command; every result is read, since a server stops a restore
// whose client stops reading. Server errors raise in the server's words; every record heard,
// informational ones included, is kept with its number for ServerMessages.
class OdbcDatabaseCommand : public DatabaseCommand {
public:
    void Execute(const std::string& connectionString, const std::string& commandText) override;
    std::vector<std::string> ServerMessages() const override { return m_serverMessages; }

private:
    std::vector<std::string> m_serverMessages;
};

} // namespace platform
