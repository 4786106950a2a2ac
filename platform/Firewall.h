#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class FirewallOutcome {
    Opened,    // the rules are in place (made now, or found from an earlier run)
    Off,       // the firewall is turned off: nothing to open
    Absent,    // no firewall this launcher can talk to: nothing to open
    Refused,   // the firewall would not take the rules (group policy, another product)
    NotNeeded, // this host's setup leaves its firewall to its administrator
};

struct FirewallResult {
    FirewallOutcome outcome = FirewallOutcome::NotNeeded;
    // The instance's TCP port as its browser gave it; 0 when it could not be asked.
    std::uint16_t tcpPort = 0;
    // What the firewall said, for the operator and the log.
    std::string detail;
};

// This computer's firewall, opened for the clients of the local network.
class Firewall {
public:
    virtual ~Firewall() = default;
    // Lets computers of the local subnet only reach the named instance of this computer's
    // engine: inbound on its TCP port, which its browser gives, and on the browser's UDP
    // 1434, on every profile, under fixed rule names so that a second run adds nothing.
    virtual FirewallResult LetLocalSubnetReach(const std::string& instance) = 0;
};

} // namespace platform
