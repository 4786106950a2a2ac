#include "platform/HostComputerName.h"

#include "platform/rules/network/OwnName.h"
#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform {

// Windows keeps the name itself; COMPUTERNAME is only its copy in the environment.
std::optional<std::string> HostComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!::GetComputerNameW(name, &size) || size == 0)
        return std::nullopt;
    return win32::Narrow(std::wstring_view(name, size));
}

// Windows resolves its own computer name to its own addresses by itself.
std::optional<ResolvedName> ResolveThisComputer(const std::string& name) {
    const std::optional<std::string> own = HostComputerName();
    if (!own || !IsAmong(name, {*own}))
        return std::nullopt;
    return ResolveName(name);
}

} // namespace platform
