/*
 * Builds the Windows launcher's platform from the Win32 services, the ODBC database command and
 * the socket probe. It gathers them into one Platform that LoggedPlatform wraps and Components
 * hands out. Parts holds them all, built in declaration order, so each member that another's
 * constructor takes sits above it: application before clock, boxes and live, live before probe,
 * probe before firewall.
 */
#include "platform/host/HostPlatform.h"

#include "platform/log/LoggedPlatform.h"
#include "platform/rules/SystemComputerName.h"
#include "platform/rules/network/SocketServerProbe.h"

#include "platform/odbc/OdbcDatabaseCommand.h"
#include "platform/win32/Win32Adapters.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32LocalAddress.h"
#include "platform/win32/Win32LogHost.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32ProfileStore.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32firewall/Win32Firewall.h"
#include "platform/win32ui/Win32Application.h"
#include "platform/win32ui/Win32Clock.h"
#include "platform/win32ui/Win32LiveWork.h"
#include "platform/win32ui/Win32MessageBoxes.h"

namespace platform {

struct HostPlatform::Parts {
    Parts()
        : clock(application), boxes(application), live(application), probe(live),
          firewall(probe), components{application,  clock,    computerName, database, files,
                                      localAddress, boxes,    processes,    profiles, shell,
                                      adapters,     firewall, probe} {}

    // Declared first because clock, boxes and live are built from it.
    Win32Application application;
    Win32Clock clock;
    SystemComputerName computerName;
    OdbcDatabaseCommand database;
    Win32FileSystem files;
    Win32LocalAddress localAddress;
    Win32ProfileStore profiles;
    Win32Processes processes;
    Win32MessageBoxes boxes;
    Win32Shell shell;
    Win32Adapters adapters;
    Win32LiveWork live;
    SocketServerProbe probe;
    // Must stay below probe: above it, its constructor would be handed a probe not yet built.
    Win32Firewall firewall;
    Platform components;
    Win32LogHost logHost;
    SetupLog log{logHost, {true, "\r\n"}}; // Notepad shows UTF-8 only after a BOM
    LoggedPlatform logged{components, log, Win32HostFacts()};
};

// Windows gives the program nothing through its arguments that the launcher reads.
HostPlatform::HostPlatform(int&, char**) : m_parts(std::make_unique<Parts>()) {}

// Defaulted here, where Parts is complete, as unique_ptr needs in order to delete it.
HostPlatform::~HostPlatform() = default;

Platform& HostPlatform::Components() {
    return m_parts->logged.Components();
}

} // namespace platform
