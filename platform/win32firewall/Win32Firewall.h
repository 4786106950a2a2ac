#pragma once

#include "platform/Firewall.h"
#include "platform/ServerProbe.h"
#include "platform/win32firewall/FirewallPolicy.h"

namespace platform {

// Windows' own firewall, in its newer shape (rules) where it has one, else in XP's (open
// ports); absent before XP SP2, and where neither can say whether it is on. The instance's TCP port
// comes from its browser on this computer. Each opening has a fixed name, the TCP one with its
// port, so that a second run finds what the first made and adds nothing.
class Win32Firewall final : public Firewall {
public:
    explicit Win32Firewall(ServerProbe& probe, win32::FindPolicy find = win32::ComFirewallPolicy)
        : m_probe(probe), m_find(std::move(find)) {}

    FirewallResult LetLocalSubnetReach(const std::string& instance) override;

private:
    FirewallResult Open(win32::FirewallPolicy& policy, win32::FirewallState state,
                        const std::string& instance);

    ServerProbe& m_probe;
    win32::FindPolicy m_find;
};

} // namespace platform
