#pragma once

#include <string>
#include <vector>

namespace platform {

// Where a database command failed.
enum class DatabaseStage { Connecting, Running };

// Raises the Exception of a failed database command, worded alike by every database client:
// the server's own errors, a line each and in order, when it sent any (a failed restore says
// what failed before it says that the restore ended); otherwise the stage, the data source
// and the client's reasons, each once, or that the connection failed when it gave none.
[[noreturn]] void RaiseDatabaseFailure(const std::vector<std::string>& serverErrors,
                                       const std::vector<std::string>& clientReasons,
                                       const std::string& dataSource, DatabaseStage stage);

} // namespace platform
