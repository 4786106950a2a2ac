/*
 * Finds the local IPv4 address by resolving the host's DNS name as Windows reports it.
 */
#include "platform/win32/Win32LocalAddress.h"

#include "platform/Sockets.h"
#include "platform/rules/Exception.h"
#include "platform/rules/Messages.h"
#include "platform/rules/network/FirstIPv4Address.h"
#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform {

std::string Win32LocalAddress::LocalIP() {
    // The host's own name, as gethostname gives it.
    wchar_t host[256] = {};
    // On success, size becomes the name's length without its terminating null, which the view
    // below takes.
    DWORD size = 256;
    if (!::GetComputerNameExW(ComputerNameDnsHostname, host, &size) || size == 0)
        throw Exception(messages::NoComputerName());
    const std::string name = win32::Narrow(std::wstring_view(host, size));
    return FirstIPv4AddressOf(name, ResolveName(name));
}

} // namespace platform
