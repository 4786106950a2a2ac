#pragma once

#include "platform/Sockets.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The names a computer of this host name finds itself by, in the order to try them: the
// host's full name, its first label, then its computer name; each once, whatever the case
// of its letters.
std::vector<std::string> OwnNamesToTry(std::string_view hostName, std::string_view computerName);

// Whether the name is one of the names, whatever the case of its letters.
bool IsAmong(std::string_view name, const std::vector<std::string>& names);

// What this computer's own name resolves to, as on Windows, where a computer always finds
// itself by its name: the addresses this computer holds (holds) among those of the first name
// that gives any (resolve), in the resolver's order. Another computer's address and the
// wildcard are never among them; a name of digits alone, which the resolver reads as an
// address, is not resolved. When no name gives one, no address, and a failure naming every
// name tried with what it resolved to.
ResolvedName ResolveOwnName(const std::vector<std::string>& names,
                            const std::function<ResolvedName(const std::string&)>& resolve,
                            const std::function<bool(const std::string&)>& holds);

} // namespace platform
