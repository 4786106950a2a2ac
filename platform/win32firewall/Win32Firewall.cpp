#include "platform/win32firewall/Win32Firewall.h"

#include "platform/ErrorText.h"
#include "platform/rules/network/BrowserResponse.h"

#include <vector>

namespace platform {
namespace {

using win32::FirewallShape;
using win32::FirewallState;
using win32::IpProtocol;
using win32::PortOpening;

// The system's words for a COM failure; one that carries a Windows error by that error's
// code, as every other message gives it.
std::string Words(HRESULT result) {
    if (HRESULT_FACILITY(result) == FACILITY_WIN32)
        return ErrorText(HRESULT_CODE(result));
    return ErrorText(static_cast<int>(result));
}

FirewallResult Refused(std::string detail, std::uint16_t tcpPort = 0) {
    return {FirewallOutcome::Refused, tcpPort, std::move(detail)};
}

} // namespace

FirewallResult Win32Firewall::LetLocalSubnetReach(const std::string& instance) {
    for (const FirewallShape shape : {FirewallShape::Rules, FirewallShape::OpenPorts}) {
        win32::FoundPolicy found = m_find(shape);
        // This Windows has no firewall of that shape; anything else is the firewall's refusal.
        if (found.policy == nullptr && found.result == REGDB_E_CLASSNOTREG)
            continue;
        if (found.policy == nullptr)
            return Refused(Words(found.result));
        FirewallState state = FirewallState::On;
        const HRESULT result = found.policy->State(state);
        // An object that cannot even say whether it is on is no firewall of that shape (Wine's
        // newer one is such a stub).
        if (result == E_NOTIMPL)
            continue;
        if (FAILED(result))
            return Refused(Words(result));
        return Open(*found.policy, state, instance);
    }
    return {FirewallOutcome::Absent, 0, {}};
}

FirewallResult Win32Firewall::Open(win32::FirewallPolicy& policy, FirewallState state,
                                   const std::string& instance) {
    if (state == FirewallState::Off)
        return {FirewallOutcome::Off, 0, {}};
    if (state == FirewallState::GroupPolicyRules)
        return Refused("组策略规定了防火墙的规则，本计算机添加的规则不起作用");
    if (state == FirewallState::InboundBlocked)
        return Refused("防火墙阻止所有传入的连接，包括允许的程序和端口");

    const RungResult browser = m_probe.AskBrowser("127.0.0.1", instance);
    std::vector<PortOpening> openings{{"数据库浏览器（UDP 1434）", IpProtocol::Udp, browserPort}};
    if (browser.passed)
        openings.push_back(
            {"数据库实例 " + instance + "（TCP " + std::to_string(browser.port) + "）",
             IpProtocol::Tcp, browser.port});
    for (const PortOpening& opening : openings) {
        bool there = false;
        HRESULT result = policy.Has(opening, there);
        if (SUCCEEDED(result) && !there)
            result = policy.Add(opening);
        if (FAILED(result))
            return Refused(Words(result), browser.port);
    }
    // The browser is open; without its answer the instance's own port is not known.
    if (!browser.passed)
        return Refused("本计算机的数据库浏览器没有告知实例 " + instance + " 的 TCP 端口：" +
                       browser.detail);
    return {FirewallOutcome::Opened, browser.port, {}};
}

} // namespace platform
