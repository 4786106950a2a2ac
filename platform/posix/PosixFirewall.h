#pragma once

#include "platform/Firewall.h"

namespace platform {

// A Linux server's firewall, where it has one, is its administrator's to open: the launcher
// changes nothing of it.
class PosixFirewall final : public Firewall {
public:
    FirewallResult LetLocalSubnetReach(const std::string&) override {
        return {FirewallOutcome::NotNeeded, 0, {}};
    }
};

} // namespace platform
