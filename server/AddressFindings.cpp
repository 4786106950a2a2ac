/*
 * Builds the operator's warnings about a recorded IPv4 address from prefix tests and a search of
 * this computer's adapter addresses. The adapter whose address matches exactly decides two things:
 * whether the DHCP warning is given, and which adapters are listed as others.
 */
#include "server/AddressFindings.h"

#include <algorithm>

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
    // With rfind starting at position 0, the only match possible is at the start, which makes this
    // a prefix test.
    return text.rfind(prefix, 0) == 0;
}

std::string Quoted(const std::string& text) {
    return "“" + text + "”";
}

} // namespace

AddressFindings FindingsAbout(const std::string& address,
                              const std::vector<platform::AdapterAddress>& adapters) {
    AddressFindings findings;
    if (StartsWith(address, "127."))
        findings.lines.push_back(
            "这是本机的回环地址，其他计算机无法通过它连接到服务器：请检查本计算机的 "
            "hosts 文件，让计算机名称对应网卡的地址。");
    if (StartsWith(address, "169.254."))
        findings.lines.push_back("这是自动分配的链路本地地址：网络上没有 DHCP "
                                 "服务器应答，本计算机还没有可用的网络地址。");

    // This is the first entry with exactly this address. When no entry matches, every adapter is
    // listed as other.
    const auto carrier = std::find_if(adapters.begin(), adapters.end(),
                                      [&](const auto& entry) { return entry.address == address; });
    if (carrier != adapters.end() && carrier->dhcp) {
        findings.dhcp = true;
        findings.lines.push_back(
            "这个地址是网卡" + Quoted(carrier->adapter) +
            "从 DHCP 自动获得的，以后可能改变，客户端将因此找不到服务器：请为本"
            "计算机设置固定IP地址，然后重新运行本程序的第三步。");
    }

    std::string others;
    for (const auto& entry : adapters)
        if (carrier == adapters.end() || entry.adapter != carrier->adapter)
            others += (others.empty() ? "" : "、") + Quoted(entry.adapter) + " " + entry.address;
    if (!others.empty())
        findings.lines.push_back(carrier == adapters.end()
                                     ? "本计算机的网卡有这些 IPv4 地址：" + others +
                                           "，记录的地址不在其中。"
                                     : "本计算机的其他网卡也有 IPv4 地址：" + others +
                                           "。记录的是网卡" + Quoted(carrier->adapter) +
                                           "的地址；如果它不是客户端所在网络的网卡（例如 VPN "
                                           "或虚拟机的网卡），请检查本计算机的网络设置。");
    return findings;
}
