/*
 * Builds the Linux launcher's platform from the Qt application, POSIX services, the FreeTDS
 * database command and the socket probe. It gathers them into one Platform that LoggedPlatform
 * wraps. Parts owns all of them in one object, built in declaration order and torn down in
 * reverse, so a member handed to another's constructor must be declared above it.
 */
#include "platform/host/HostPlatform.h"

#include "platform/HostDrives.h"
#include "platform/freetds/FreeTdsDatabaseCommand.h"
#include "platform/log/LoggedPlatform.h"
#include "platform/posix/PosixAdapters.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixFirewall.h"
#include "platform/posix/PosixLocalAddress.h"
#include "platform/posix/PosixLogHost.h"
#include "platform/posix/PosixProcesses.h"
#include "platform/posix/PosixProfileStore.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtClock.h"
#include "platform/qt/QtLiveWork.h"
#include "platform/qt/QtMessageBoxes.h"
#include "platform/qt/QtShell.h"
#include "platform/rules/SystemComputerName.h"
#include "platform/rules/network/SocketServerProbe.h"

#include <filesystem>

namespace platform {
namespace {

// The running program's own path, as the launcher sees it on its drives.
std::string ExecutableWindowsPath(const DriveMap& drives) {
    // /proc/self/exe links to the running executable's real path, which the drive map turns into
    // its Windows form.
    return drives.WindowsPath(std::filesystem::read_symlink("/proc/self/exe").string());
}

} // namespace

struct HostPlatform::Parts {
    Parts(int& argc, char** argv)
        : drives(HostDriveMap()), application(argc, argv, ExecutableWindowsPath(drives)),
          files(drives), profiles(drives), boxes(application),
          probe(live), components{application,  clock,    computerName, database, files,
                                  localAddress, boxes,    processes,    profiles, shell,
                                  adapters,     firewall, probe},
          logged(components, log, {PosixSystemVersion(), PosixElevated(), QtScreenDpi()}) {}

    // Declared first: the application's constructor, files and profiles all read it.
    DriveMap drives;
    QtApplication application;
    QtClock clock;
    SystemComputerName computerName;
    FreeTdsDatabaseCommand database;
    PosixFileSystem files;
    PosixLocalAddress localAddress;
    PosixProfileStore profiles;
    PosixProcesses processes;
    QtMessageBoxes boxes;
    QtShell shell;
    PosixAdapters adapters;
    PosixFirewall firewall;
    // Declared above probe, whose constructor takes it.
    QtLiveWork live;
    SocketServerProbe probe;
    Platform components;
    PosixLogHost logHost;
    SetupLog log{logHost, LogStyle{}};
    LoggedPlatform logged;
};

// Kept on the heap, so Parts never moves and the references its members hold to one another stay
// valid.
HostPlatform::HostPlatform(int& argc, char** argv) : m_parts(std::make_unique<Parts>(argc, argv)) {}

// Defaulted here, where Parts is complete, as unique_ptr needs in order to delete it.
HostPlatform::~HostPlatform() = default;

Platform& HostPlatform::Components() {
    return m_parts->logged.Components();
}

} // namespace platform
