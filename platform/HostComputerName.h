#pragma once

#include <optional>
#include <string>

namespace platform {

// This computer's name, as the launcher, its local address and the engine all see it. On
// Windows the name the system keeps. On POSIX COMPUTERNAME as it stands when it is set and
// not empty (Windows sets it), otherwise the Windows computer name of the host name; nothing
// when neither gives a name: COMPUTERNAME unset or empty and gethostname failing or giving
// no usable name.
std::optional<std::string> HostComputerName();

// The name to resolve for a computer name, so that this computer's own name resolves to this
// computer's addresses, as on Windows: on POSIX the host name where the computer name is the
// one taken from it (cut to 15 characters, it may be a name no host file holds), on Windows
// the name as it is; any other name as it is.
std::string NameToResolve(const std::string& computerName);

} // namespace platform
