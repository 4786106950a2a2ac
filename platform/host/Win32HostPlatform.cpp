#include "platform/host/HostPlatform.h"

#include "platform/SystemComputerName.h"

#include "platform/win32/OdbcDatabaseCommand.h"
#include "platform/win32/Win32Application.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32LocalAddress.h"
#include "platform/win32/Win32MessageBoxes.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32ProfileStore.h"
#include "platform/win32/Win32Shell.h"

namespace platform {

struct HostPlatform::Parts {
    Parts()
        : clock(application),
          boxes(application), components{application,  clock, computerName, database, files,
                                         localAddress, boxes, processes,    profiles, shell} {}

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
    Platform components;
};

// Windows gives the program nothing through its arguments that the launcher reads.
HostPlatform::HostPlatform(int&, char**) : m_parts(std::make_unique<Parts>()) {}

HostPlatform::~HostPlatform() = default;

Platform& HostPlatform::Components() {
    return m_parts->components;
}

} // namespace platform
