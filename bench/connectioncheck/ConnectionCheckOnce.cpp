// The client's connection check as a whole process: "2、自动环境配置" with its copy faked,
// then the check of the server that the client's configuration names, over this host's own
// sockets and resolver. Prints the boxes the check showed. Timed by run.sh.
//   connection_check_once DRIVE-C   (the configuration is written under it when missing)
#include "mainwindow/TForm1.h"
#include "platform/posix/CodePage936.h"
#include "platform/posix/PosixProfileStore.h"
#include "platform/qt/QtLiveWork.h"
#include "platform/rules/network/SocketServerProbe.h"
#include "tests/support/FakePlatform.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: connection_check_once DRIVE-C\n";
        return 2;
    }
    const std::filesystem::path clientFolder =
        std::filesystem::path(argv[1]) / "Program Files/蔚檀";
    if (!std::filesystem::exists(clientFolder / "hjpz.ini")) {
        std::filesystem::create_directories(clientFolder);
        std::ofstream(clientFolder / "hjpz.ini", std::ios::binary)
            << platform::posix::ToCodePage936(
                   "[服务器ip]\r\nip=10.77.0.9\r\n\r\n[SQL服务器名称]\r\n"
                   "服务器名称=SERVERBOX\\HOME\r\n")
                   .value();
    }
    testing_support::FakePlatform fake;
    fake.copyResult = {platform::CopyOutcome::DestinationExists, {}};
    platform::PosixProfileStore profiles{platform::DriveMap{argv[1]}};
    platform::QtLiveWork live;
    platform::SocketServerProbe probe{live};
    platform::Platform& f = fake.Components();
    platform::Platform components{f.application,  f.clock,    f.computerName, f.database, f.files,
                                  f.localAddress, f.boxes,    f.processes,    profiles,   f.shell,
                                  f.adapters,     f.firewall, probe};
    TForm1 form(components);
    form.Click("BitBtn6");
    for (const std::string& entry : fake.journal)
        if (entry.rfind("message ", 0) == 0)
            std::cerr << entry << "\n";
    return 0;
}
