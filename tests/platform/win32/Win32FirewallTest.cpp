#include "platform/win32firewall/Win32Firewall.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::FirewallOutcome;
using platform::FirewallResult;
using platform::RungResult;
using platform::Win32Firewall;
using platform::win32::FirewallPolicy;
using platform::win32::FirewallShape;
using platform::win32::FirewallState;
using platform::win32::FoundPolicy;
using platform::win32::IpProtocol;
using platform::win32::PortOpening;

// A browser on this computer that answers with the port, or does not answer.
class BrowserOnly final : public platform::ServerProbe {
public:
    std::optional<std::uint16_t> port = 49172;
    std::vector<std::string> asked;

    RungResult AskBrowser(const std::string& address, const std::string& instance) override {
        asked.push_back(address + " " + instance);
        return port ? RungResult{true, {}, *port} : RungResult{false, "no answer", 0};
    }
    RungResult Connect(const std::string&, std::uint16_t) override { return {}; }
    RungResult PreLogin(const std::string&, std::uint16_t) override { return {}; }
    RungResult Resolve(const std::string&, const std::string&) override { return {}; }
};

// What a shape of the firewall holds and was asked to add; a rule by its name, an open port
// by its port and protocol, as Windows keeps them.
struct RecordedFirewall {
    FirewallState state = FirewallState::On;
    HRESULT stateResult = S_OK;
    std::vector<PortOpening> held;
    std::vector<PortOpening> added;
    HRESULT addResult = S_OK;
};

class RecordingPolicy final : public FirewallPolicy {
public:
    RecordingPolicy(RecordedFirewall& firewall, FirewallShape shape)
        : m_firewall(firewall), m_shape(shape) {}

    HRESULT State(FirewallState& state) override {
        state = m_firewall.state;
        return m_firewall.stateResult;
    }
    HRESULT Has(const PortOpening& opening, bool& found) override {
        found = false;
        for (const PortOpening& held : m_firewall.held)
            found = found || (m_shape == FirewallShape::Rules
                                  ? held.name == opening.name
                                  : held.port == opening.port && held.protocol == opening.protocol);
        return S_OK;
    }
    HRESULT Add(const PortOpening& opening) override {
        if (FAILED(m_firewall.addResult))
            return m_firewall.addResult;
        m_firewall.added.push_back(opening);
        m_firewall.held.push_back(opening);
        return S_OK;
    }

private:
    RecordedFirewall& m_firewall;
    FirewallShape m_shape;
};

// This Windows' firewalls by shape; a shape it lacks fails to be made with that result.
struct Windows {
    std::map<FirewallShape, RecordedFirewall> firewalls;
    std::map<FirewallShape, HRESULT> unmade;

    platform::win32::FindPolicy Finder() {
        return [this](FirewallShape shape) -> FoundPolicy {
            if (const auto found = firewalls.find(shape); found != firewalls.end())
                return {S_OK, std::make_unique<RecordingPolicy>(found->second, shape)};
            const auto failure = unmade.find(shape);
            return {failure != unmade.end() ? failure->second : REGDB_E_CLASSNOTREG, nullptr};
        };
    }
};

const PortOpening browserRule{"数据库浏览器（UDP 1434）", IpProtocol::Udp, 1434};
const PortOpening instanceRule{"数据库实例 home（TCP 49172）", IpProtocol::Tcp, 49172};

TEST(Win32Firewall, OpensTheBrowserAndTheInstancesPortInTheFirstShapeThisWindowsHas) {
    for (const FirewallShape shape : {FirewallShape::Rules, FirewallShape::OpenPorts}) {
        SCOPED_TRACE(shape == FirewallShape::Rules ? "rules" : "open ports");
        Windows windows;
        windows.firewalls[shape];
        BrowserOnly probe;
        Win32Firewall firewall(probe, windows.Finder());

        const FirewallResult result = firewall.LetLocalSubnetReach("home");
        EXPECT_EQ(result.outcome, FirewallOutcome::Opened);
        EXPECT_EQ(result.tcpPort, 49172);
        EXPECT_EQ(probe.asked, std::vector<std::string>{"127.0.0.1 home"});
        EXPECT_EQ(windows.firewalls[shape].added,
                  (std::vector<PortOpening>{browserRule, instanceRule}));

        // A second run finds both and adds nothing.
        EXPECT_EQ(firewall.LetLocalSubnetReach("home").outcome, FirewallOutcome::Opened);
        EXPECT_EQ(windows.firewalls[shape].added.size(), 2u);
    }
}

// XP keeps an open port by its port and protocol: one opened under another name is left as
// it is. A rule is found by its name: a port the instance has moved to gets a rule of its own.
TEST(Win32Firewall, FindsWhatIsThereAsEachShapeKeepsIt) {
    Windows windows;
    windows.firewalls[FirewallShape::OpenPorts].held = {{"SQL Browser", IpProtocol::Udp, 1434}};
    BrowserOnly probe;
    EXPECT_EQ(Win32Firewall(probe, windows.Finder()).LetLocalSubnetReach("home").outcome,
              FirewallOutcome::Opened);
    EXPECT_EQ(windows.firewalls[FirewallShape::OpenPorts].added,
              std::vector<PortOpening>{instanceRule});

    Windows vista;
    vista.firewalls[FirewallShape::Rules].held = {browserRule, instanceRule};
    probe.port = 50000;
    EXPECT_EQ(Win32Firewall(probe, vista.Finder()).LetLocalSubnetReach("home").outcome,
              FirewallOutcome::Opened);
    EXPECT_EQ(vista.firewalls[FirewallShape::Rules].added,
              (std::vector<PortOpening>{{"数据库实例 home（TCP 50000）", IpProtocol::Tcp, 50000}}));
}

TEST(Win32Firewall, SaysWhatItFoundWhenItOpensNothing) {
    const struct {
        const char* what;
        std::optional<FirewallState> state;   // none: no firewall of that shape
        HRESULT unmade = REGDB_E_CLASSNOTREG; // why it has none
        HRESULT addResult = S_OK;
        FirewallOutcome outcome;
        const char* detail;
    } cases[] = {
        {"off", FirewallState::Off, REGDB_E_CLASSNOTREG, S_OK, FirewallOutcome::Off, ""},
        {"before XP SP2", std::nullopt, REGDB_E_CLASSNOTREG, S_OK, FirewallOutcome::Absent, ""},
        {"the object refused", std::nullopt, E_ACCESSDENIED, S_OK, FirewallOutcome::Refused, "(5)"},
        {"a rule refused", FirewallState::On, REGDB_E_CLASSNOTREG, E_ACCESSDENIED,
         FirewallOutcome::Refused, "(5)"},
        {"a failure of its own", FirewallState::On, REGDB_E_CLASSNOTREG, E_UNEXPECTED,
         FirewallOutcome::Refused, "0x8000FFFF"},
        {"group policy", FirewallState::GroupPolicyRules, REGDB_E_CLASSNOTREG, S_OK,
         FirewallOutcome::Refused, "组策略"},
        {"nothing comes in", FirewallState::InboundBlocked, REGDB_E_CLASSNOTREG, S_OK,
         FirewallOutcome::Refused, "阻止所有传入的连接"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Windows windows;
        if (c.state) {
            windows.firewalls[FirewallShape::Rules].state = *c.state;
            windows.firewalls[FirewallShape::Rules].addResult = c.addResult;
        }
        windows.unmade[FirewallShape::Rules] = c.unmade;
        BrowserOnly probe;
        const FirewallResult result =
            Win32Firewall(probe, windows.Finder()).LetLocalSubnetReach("home");
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_NE(result.detail.find(c.detail), std::string::npos) << result.detail;
        EXPECT_TRUE(windows.firewalls[FirewallShape::Rules].added.empty());
        // The browser is asked only once the firewall is found to take rules.
        if (c.addResult == S_OK) {
            EXPECT_TRUE(probe.asked.empty());
        }
    }
}

// Without the browser's answer the instance's port is unknown: the browser's is opened, and
// the operator is told to open the rest.
TEST(Win32Firewall, OpensTheBrowserAloneAndSaysSoWhenItDoesNotAnswer) {
    Windows windows;
    windows.firewalls[FirewallShape::Rules];
    BrowserOnly probe;
    probe.port.reset();
    const FirewallResult result =
        Win32Firewall(probe, windows.Finder()).LetLocalSubnetReach("home");
    EXPECT_EQ(result.outcome, FirewallOutcome::Refused);
    EXPECT_EQ(result.tcpPort, 0);
    EXPECT_NE(result.detail.find("no answer"), std::string::npos) << result.detail;
    EXPECT_EQ(windows.firewalls[FirewallShape::Rules].added, std::vector<PortOpening>{browserRule});
}

// Wine's newer shape is a stub that cannot say whether it is on: the older one is asked.
TEST(Win32Firewall, TakesTheOlderShapeWhereTheNewerCannotSayWhetherItIsOn) {
    Windows windows;
    windows.firewalls[FirewallShape::Rules].stateResult = E_NOTIMPL;
    windows.firewalls[FirewallShape::OpenPorts];
    BrowserOnly probe;
    EXPECT_EQ(Win32Firewall(probe, windows.Finder()).LetLocalSubnetReach("home").outcome,
              FirewallOutcome::Opened);
    EXPECT_TRUE(windows.firewalls[FirewallShape::Rules].added.empty());
    EXPECT_EQ(windows.firewalls[FirewallShape::OpenPorts].added,
              (std::vector<PortOpening>{browserRule, instanceRule}));

    windows.firewalls[FirewallShape::OpenPorts].stateResult = E_NOTIMPL;
    EXPECT_EQ(Win32Firewall(probe, windows.Finder()).LetLocalSubnetReach("home").outcome,
              FirewallOutcome::Absent);
}

// The system's object of a shape, taken to be on: Wine's say they are off, or cannot say.
class SaidOn final : public FirewallPolicy {
public:
    explicit SaidOn(std::unique_ptr<FirewallPolicy> policy) : m_policy(std::move(policy)) {}
    HRESULT State(FirewallState& state) override {
        state = FirewallState::On;
        return S_OK;
    }
    HRESULT Has(const PortOpening& opening, bool& found) override {
        return m_policy->Has(opening, found);
    }
    HRESULT Add(const PortOpening& opening) override { return m_policy->Add(opening); }

private:
    std::unique_ptr<FirewallPolicy> m_policy;
};

// Wine's firewall objects are stubs that take the calls (WINEDEBUG=fixme+hnetcfg shows them):
// each shape's calls are made through COM, and none fails.
TEST(Win32Firewall, TheSystemsObjectsTakeTheCallsOfEachShape) {
    for (const FirewallShape shape : {FirewallShape::Rules, FirewallShape::OpenPorts}) {
        SCOPED_TRACE(shape == FirewallShape::Rules ? "rules" : "open ports");
        FoundPolicy system = platform::win32::ComFirewallPolicy(shape);
        ASSERT_NE(system.policy, nullptr) << std::hex << system.result;
        FirewallState state = FirewallState::On;
        const HRESULT stateResult = system.policy->State(state);
        EXPECT_TRUE(SUCCEEDED(stateResult) || stateResult == E_NOTIMPL) << std::hex << stateResult;

        BrowserOnly probe;
        Win32Firewall firewall(probe, [&](FirewallShape asked) {
            return asked == shape
                       ? FoundPolicy{S_OK, std::make_unique<SaidOn>(std::move(system.policy))}
                       : FoundPolicy{REGDB_E_CLASSNOTREG, nullptr};
        });
        const FirewallResult result = firewall.LetLocalSubnetReach("home");
        EXPECT_EQ(result.outcome, FirewallOutcome::Opened) << result.detail;
    }
}

} // namespace
