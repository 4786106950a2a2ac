#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace platform {

// The command component's defaults, which callers rely on: the time to connect and log in,
// and the time the command may take.
inline constexpr std::chrono::seconds connectTimeout{15};
inline constexpr std::chrono::seconds commandTimeout{30};

// Runs one SQL batch on a database server named by an OLE DB style connection string
// (Provider, Password, User ID, Initial Catalog, Data Source).
class DatabaseCommand {
public:
    virtual ~DatabaseCommand() = default;
    // Connects, runs the text once, reads every result and closes; raises an Exception
    // with the server's own text, or one naming the data source and the reason.
    virtual void Execute(const std::string& connectionString, const std::string& commandText) = 0;
    // Every message the server sent during the last Execute, with its number and severity
    // ("Msg 3201, Level 16, State 1: ..."), for the setup log; none where the client keeps
    // none.
    virtual std::vector<std::string> ServerMessages() const { return {}; }
};

} // namespace platform
