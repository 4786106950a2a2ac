#include "mainwindow/TForm1.h"

#include <string>

namespace {

// What usually keeps a client from its server, as the operator is told it.
constexpr const char* serverOff = "服务器没有开机，或者服务器上的数据库服务没有启动；";
constexpr const char* firewallClosed =
    "服务器的防火墙没有开放 UDP 端口 1434 或数据库服务器的 TCP 端口；";
constexpr const char* addressChanged =
    "服务器的地址已经改变：请为服务器设置固定IP地址，并在服务器上"
    "重新运行第三步，再把“hjpz.ini”复制到本计算机；";
constexpr const char* somethingElse = "服务器上有其他程序占用了该端口；";

std::string Quoted(const std::string& text) {
    return "“" + text + "”";
}

} // namespace

// Tries from this computer, rung by rung, what the client will do with the configuration
// in its folder, and says in one box at which rung it stopped and what usually causes it.
void TForm1::CheckConnectionToServer(const std::string& configuration) {
    const auto address = m_platform.profiles.ReadString(configuration, "服务器ip", "ip");
    const auto serverName =
        m_platform.profiles.ReadString(configuration, "SQL服务器名称", "服务器名称");
    // Step three erases the section "ip" that the file has on the medium: where it is still
    // there, the addresses are the medium's, not the server's.
    const bool fromTheMedium =
        m_platform.profiles.ReadString(configuration, "ip", "ip").has_value();
    if (fromTheMedium || !address || address->empty() || !serverName || serverName->empty()) {
        m_platform.boxes.ShowMessage(
            Quoted(configuration) +
            "中还没有服务器的地址：请先在服务器上完成第三步，再把整个安装目录复制到本计算机，删除"
            "这个文件后重新运行“2、自动环境配置”。");
        return;
    }
    const std::size_t slash = serverName->find('\\');
    const std::string host = serverName->substr(0, slash);
    const std::string instance = slash == std::string::npos ? "" : serverName->substr(slash + 1);
    const std::string server =
        "无法从本计算机连接数据库服务器" + Quoted(*serverName) + "（" + *address + "）：";
    auto stop = [&](const std::string& what, std::initializer_list<const char*> causes) {
        std::string text = server + what + "\n\n常见原因：";
        for (const char* cause : causes)
            text += "\n· " + std::string(cause);
        // Support finds every rung's answer in the log.
        if (!m_platform.log.Path().empty())
            text += "\n\n详细情况记录在安装日志" + Quoted(m_platform.log.Path()) + "中。";
        m_platform.boxes.ShowMessage(text);
    };

    std::uint16_t port = 1433;
    if (!instance.empty()) {
        const platform::RungResult browser = m_platform.probe.AskBrowser(*address, instance);
        if (!browser.passed)
            return stop("服务器上的 SQL Server Browser（UDP 1434）没有回答实例" + Quoted(instance) +
                            "（" + browser.detail + "）。",
                        {serverOff, firewallClosed, addressChanged});
        port = browser.port;
    }
    const std::string portText = std::to_string(port);
    const platform::RungResult connect = m_platform.probe.Connect(*address, port);
    if (!connect.passed)
        return stop("服务器的 TCP 端口 " + portText + " 不接受连接（" + connect.detail + "）。",
                    {serverOff, firewallClosed, addressChanged});
    const platform::RungResult preLogin = m_platform.probe.PreLogin(*address, port);
    if (!preLogin.passed)
        return stop("服务器的 TCP 端口 " + portText + " 上回答的不是数据库服务器（" +
                        preLogin.detail + "）。",
                    {somethingElse, addressChanged});
    const platform::RungResult name = m_platform.probe.Resolve(host, *address);
    if (!name.passed)
        return stop("服务器名称" + Quoted(host) + "在本计算机上解析不到 " + *address + "（" +
                        name.detail + "）。",
                    {addressChanged, "本计算机的 hosts 文件或网络的 DNS 记录过时。"});
}
