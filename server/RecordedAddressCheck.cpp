#include "mainwindow/TForm1.h"

#include "server/AddressFindings.h"

// After the address is recorded: everything about it that would keep the clients from the
// server, in one box, with the fixed-address document offered where DHCP gave the address.
void TForm1::CheckRecordedAddress() {
    const AddressFindings findings =
        FindingsAbout(Label1.Caption(), m_platform.adapters.IPv4Addresses());
    if (findings.lines.empty())
        return;
    std::string text = "服务器地址 " + Label1.Caption() + " 已记录到“hjpz.ini”，但请注意：";
    for (const std::string& line : findings.lines)
        text += "\n\n· " + line;
    if (!findings.dhcp) {
        m_platform.boxes.ShowMessage(text);
        return;
    }
    if (m_platform.boxes.AskYesNo(text + "\n\n现在打开设置固定IP地址的说明吗？")) {
        EnterProgramDir();
        m_platform.shell.OpenDocument("设置固定IP地址.mht");
    }
}
