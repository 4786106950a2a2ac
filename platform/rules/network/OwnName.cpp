/*
 * Works out the names a computer tries for itself and resolves them the way Windows finds itself.
 * OwnNamesToTry orders the candidates and uses IsAmong to drop repeats in any case. ResolveOwnName
 * resolves each name in turn through resolve, keeps only the addresses holds accepts, and builds a
 * per-name account when no name gives any.
 */
#include "platform/rules/network/OwnName.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// "name: what it gave", for the failure that names every name tried.
std::string Tried(const std::string& name, const ResolvedName& resolved) {
    if (resolved.addresses.empty())
        return name + ": " + resolved.failure;
    std::string addresses;
    for (const ResolvedName::Address& address : resolved.addresses)
        addresses += (addresses.empty() ? "" : ", ") + address.numeric;
    // Every address the name gave is listed, to show that none of them belongs to this computer.
    return name + ": " + addresses + ", no address of this computer";
}

// The resolver reads such a name as a number (12345 as 0.0.48.57), never as a name.
bool DigitsAlone(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); });
}

} // namespace

std::vector<std::string> OwnNamesToTry(std::string_view hostName, std::string_view computerName) {
    std::vector<std::string> names;
    for (const std::string_view name :
         {hostName, hostName.substr(0, hostName.find('.')), computerName})
        if (!name.empty() && !IsAmong(name, names))
            names.emplace_back(name);
    return names;
}

bool IsAmong(std::string_view name, const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(),
                       [name](const std::string& known) { return SameName(known, name); });
}

ResolvedName ResolveOwnName(const std::vector<std::string>& names,
                            const std::function<ResolvedName(const std::string&)>& resolve,
                            const std::function<bool(const std::string&)>& holds) {
    std::string tried;
    for (const std::string& name : names) {
        // A name of digits alone is recorded in the failure text but never passed to resolve.
        if (DigitsAlone(name)) {
            tried += (tried.empty() ? "" : "; ") + name + ": digits alone, read as an address";
            continue;
        }
        const ResolvedName resolved = resolve(name);
        ResolvedName own;
        for (const ResolvedName::Address& address : resolved.addresses)
            if (holds(address.numeric))
                own.Add(address);
        // The first name with any held address ends the search, so later names are never resolved.
        if (!own.addresses.empty())
            return own;
        tried += (tried.empty() ? "" : "; ") + Tried(name, resolved);
    }
    // An empty list of names gets its own failure text.
    return {{}, tried.empty() ? "no name to resolve" : tried};
}

} // namespace platform
