#pragma once

#include "platform/Sockets.h"

#include <optional>
#include <string>
#include <utility>

namespace platform {

// This computer's name, as the launcher, its local address and the engine all see it. On
// Windows the name the system keeps. On POSIX COMPUTERNAME as it stands when it is set and
// not empty (Windows sets it), otherwise the Windows computer name of the host name; nothing
// when neither gives a name: COMPUTERNAME unset or empty and gethostname failing or giving
// no usable name.
std::optional<std::string> HostComputerName();

// What a name resolves to when it is this computer's own, as Windows resolves it: only
// addresses this computer holds (OwnName.h). On POSIX the own names are the host name, its
// first label and the Windows computer name of the host name, letters in any case; its full
// name, then its first label, then its computer name are tried, so that a host named in full
// (setupbox.example.org) whose host file lists only the short name still finds itself. A
// COMPUTERNAME that names none of them is another computer's, as a real server's name given
// there is. On Windows the own name is the computer name, resolved as it is. Nothing for
// another computer's name, which resolves as it is.
std::optional<ResolvedName> ResolveThisComputer(const std::string& name);

// Any computer's name resolved: this computer's own as ResolveThisComputer does it, another's
// as it is.
inline ResolvedName ResolveComputerName(const std::string& name) {
    std::optional<ResolvedName> own = ResolveThisComputer(name);
    return own ? *std::move(own) : ResolveName(name);
}

} // namespace platform
