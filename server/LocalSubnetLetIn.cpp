#include "mainwindow/TForm1.h"

#include <string>

// After the restore: the clients of the local network let through this computer's
// firewall. Only a firewall that refuses says anything; one that is off or absent has
// nothing to open.
void TForm1::LetLocalSubnetIn() {
    const platform::FirewallResult result = m_platform.firewall.LetLocalSubnetReach("home");
    if (result.outcome != platform::FirewallOutcome::Refused)
        return;
    const std::string ports = result.tcpPort != 0
                                  ? " TCP 端口 " + std::to_string(result.tcpPort) + " 和 "
                                  : "数据库服务器所用的 TCP 端口和 ";
    m_platform.boxes.ShowMessage("本计算机的防火墙没有接受为数据库服务器开放端口的规则（" +
                                 result.detail +
                                 "）。\n\n请在防火墙中手动允许本地子网的计算机访问" + ports +
                                 "UDP 端口 1434（SQL Server Browser），否则客户端无法连接服务器。");
}
