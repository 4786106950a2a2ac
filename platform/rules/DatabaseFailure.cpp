/*
 * Turns what a failed database command reported into a single thrown Exception. The server's own
 * errors are used when there are any; otherwise the message is built from the stage, the data
 * source and the client's reasons, with repeats removed.
 */
#include "platform/rules/DatabaseFailure.h"

#include "platform/rules/Exception.h"
#include "platform/rules/Messages.h"

#include <algorithm>

namespace platform {
namespace {

// The separator goes only between parts: {a, b} with "; " gives "a; b". A separator is added only
// once joined is non-empty, so a leading empty line adds none.
std::string Joined(const std::vector<std::string>& lines, const char* separator) {
    std::string joined;
    for (const std::string& line : lines)
        joined += (joined.empty() ? "" : separator) + line;
    return joined;
}

// Clients repeat a reason for every address they tried.
std::vector<std::string> EachOnce(const std::vector<std::string>& texts) {
    // Keeps the first of each repeated text, in the original order: {x, y, x} gives {x, y}.
    std::vector<std::string> once;
    for (const std::string& text : texts)
        if (std::find(once.begin(), once.end(), text) == once.end())
            once.push_back(text);
    return once;
}

} // namespace

void RaiseDatabaseFailure(const std::vector<std::string>& serverErrors,
                          const std::vector<std::string>& clientReasons,
                          const std::string& dataSource, DatabaseStage stage) {
    // Once the server has sent errors, the client's reasons and the stage are ignored.
    if (!serverErrors.empty())
        throw Exception(Joined(serverErrors, "\n"));
    const std::string reason = clientReasons.empty() ? messages::ConnectionFailed()
                                                     : Joined(EachOnce(clientReasons), "; ");
    throw Exception(stage == DatabaseStage::Connecting
                        ? messages::CannotConnect(dataSource, reason)
                        : messages::CommandFailed(dataSource, reason));
}

} // namespace platform
