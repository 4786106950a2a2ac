#include "platform/win32/Win32LocalAddress.h"

#include "platform/Exception.h"
#include "platform/FirstIPv4Address.h"
#include "platform/Messages.h"
#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform {

std::string Win32LocalAddress::LocalIP() {
    // The host's own name, as gethostname gives it.
    wchar_t host[256] = {};
    DWORD size = 256;
    if (!::GetComputerNameExW(ComputerNameDnsHostname, host, &size) || size == 0)
        throw Exception(messages::NoComputerName());
    return FirstIPv4AddressOf(win32::Narrow(std::wstring_view(host, size)));
}

} // namespace platform
