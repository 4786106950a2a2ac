#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::win32 {

// Windows' two firewall interfaces: rules (INetFwPolicy2, Vista on) and globally open ports
// (INetFwMgr, XP SP2 and Server 2003 SP1).
enum class FirewallShape { Rules, OpenPorts };

enum class IpProtocol { Tcp = 6, Udp = 17 };

// One inbound port opened for the local subnet alone, under a fixed name.
struct PortOpening {
    std::string name;
    IpProtocol protocol = IpProtocol::Tcp;
    std::uint16_t port = 0;
    bool operator==(const PortOpening&) const = default;
};

enum class FirewallState {
    Off,
    On,
    // Group policy's rules replace those of this computer: a rule added here does nothing.
    GroupPolicyRules,
    // Every inbound connection is blocked, the openings' included.
    InboundBlocked,
};

// One shape of the firewall, reduced to what the launcher asks of it; each call gives COM's
// HRESULT. Where the shape has profiles, the state is of any of them (on when one is) and an
// opening is of every one.
class FirewallPolicy {
public:
    virtual ~FirewallPolicy() = default;
    virtual HRESULT State(FirewallState& state) = 0;
    // Rules are found by their name; open ports by their port and protocol, which they are
    // kept under.
    virtual HRESULT Has(const PortOpening& opening, bool& found) = 0;
    virtual HRESULT Add(const PortOpening& opening) = 0;
};

// The firewall's object of that shape, or the HRESULT of its making
// (REGDB_E_CLASSNOTREG: this Windows has no such shape).
struct FoundPolicy {
    HRESULT result = S_OK;
    std::unique_ptr<FirewallPolicy> policy;
};
using FindPolicy = std::function<FoundPolicy(FirewallShape)>;

// The system's objects, made by CoCreateInstance, so that nothing XP lacks is imported.
FoundPolicy ComFirewallPolicy(FirewallShape shape);

} // namespace platform::win32
