#pragma once

#include "platform/Adapters.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/ComputerName.h"
#include "platform/DatabaseCommand.h"
#include "platform/FileSystem.h"
#include "platform/Firewall.h"
#include "platform/LocalAddress.h"
#include "platform/MessageBoxes.h"
#include "platform/Processes.h"
#include "platform/ProfileStore.h"
#include "platform/ServerProbe.h"
#include "platform/Shell.h"
#include "platform/log/SetupLog.h"

namespace platform {

// Every component the launcher's logic reaches the outside world through.
struct Platform {
    Application& application;
    Clock& clock;
    ComputerName& computerName;
    DatabaseCommand& database;
    FileSystem& files;
    LocalAddress& localAddress;
    MessageBoxes& boxes;
    Processes& processes;
    ProfileStore& profiles;
    Shell& shell;
    // What tells whether the clients can reach the server.
    Adapters& adapters;
    Firewall& firewall;
    ServerProbe& probe;
    // Where the setup's events are written; the operator is told its path.
    SetupLog& log = SetupLog::None();
};

} // namespace platform
