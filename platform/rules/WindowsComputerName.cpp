/*
 * Derives the Windows computer name from a host name, and compares a given computer name against
 * that derived name.
 */
#include "platform/rules/WindowsComputerName.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::optional<std::string> WindowsComputerName(std::string_view hostName) {
    constexpr std::size_t longestName = 15;
    // find gives npos when there is no dot, so the limit falls back to the size or 15:
    // "workstation-number-1.lan" keeps 15 bytes, while "pc.lan" keeps 2.
    std::size_t length = std::min(hostName.find('.'), std::min(hostName.size(), longestName));
    // Never half a UTF-8 character: back off to the start of the one the limit cuts.
    while (length > 0 && length < hostName.size() &&
           (static_cast<unsigned char>(hostName[length]) & 0xC0) == 0x80)
        --length;
    std::string name(hostName.substr(0, length));
    if (name.empty())
        return std::nullopt;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

bool IsComputerNameOf(std::string_view computerName, std::string_view hostName) {
    const std::optional<std::string> own = WindowsComputerName(hostName);
    // A host name whose first label is empty gives no name, so nothing matches it. Otherwise the
    // lengths must be equal and the letters match in any case.
    return own && std::equal(own->begin(), own->end(), computerName.begin(), computerName.end(),
                             [](unsigned char a, unsigned char b) {
                                 return std::toupper(a) == std::toupper(b);
                             });
}

} // namespace platform
