/*
 * Answers browser-service datagrams for the single instance this engine serves. BrowserAnswer
 * dispatches on the first byte of the request. Response builds the same reply for every request
 * that gets an answer, so the instance name matters only for the by-name request. That request
 * goes through SameInstance, which compares byte by byte and ignores ASCII case.
 */
#include "engine/Browser.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

enum Request : std::uint8_t { broadcastEx = 0x02, unicastEx = 0x03, unicastInstance = 0x04 };
constexpr std::uint8_t serverResponse = 0x05;
// Instance names are at most 16 characters; anything much longer is not a real request.
constexpr std::size_t maxInstanceName = 64;

// Built from the instance's strings and port: port 1433, for example, ends the text with
// ";tcp;1433;;". The length goes out as two little-endian bytes ahead of the text.
Bytes Response(const BrowserInstance& instance) {
    const std::string data = "ServerName;" + instance.serverName + ";InstanceName;" +
                             instance.instanceName + ";IsClustered;No;Version;" + instance.version +
                             ";tcp;" + std::to_string(instance.tcpPort) + ";;";
    ByteWriter out;
    out.U8(serverResponse);
    out.U16Le(static_cast<std::uint16_t>(data.size()));
    out.Append(data);
    return out.Take();
}

// The four-iterator std::equal returns false when the lengths differ, so "SQL" never matches
// "SQLEXPRESS". The name's char is cast to unsigned char so that bytes above 0x7F never reach
// tolower as negative values.
bool SameInstance(std::span<const std::uint8_t> requested, const std::string& name) {
    return std::equal(requested.begin(), requested.end(), name.begin(), name.end(),
                      [](std::uint8_t a, char b) {
                          return std::tolower(a) == std::tolower(static_cast<unsigned char>(b));
                      });
}

} // namespace

std::optional<Bytes> BrowserAnswer(std::span<const std::uint8_t> request,
                                   const BrowserInstance& instance) {
    if (request.empty())
        return std::nullopt;
    switch (request[0]) {
    case broadcastEx:
    case unicastEx:
        return Response(instance);
    case unicastInstance: {
        auto name = request.subspan(1);
        // The name ends at its NUL; clients that leave the NUL out are answered too.
        const auto nul = std::find(name.begin(), name.end(), 0);
        // With no NUL, find returns end and the whole rest of the request is the name. A request
        // of just 0x04, or 0x04 followed by 0x00, yields an empty name and no answer.
        name = name.first(static_cast<std::size_t>(nul - name.begin()));
        if (name.empty() || name.size() > maxInstanceName ||
            !SameInstance(name, instance.instanceName))
            return std::nullopt;
        return Response(instance);
    }
    default:
        return std::nullopt;
    }
}

} // namespace engine
