#pragma once

#include "platform/Platform.h"
#include "platform/log/SetupLog.h"

#include <memory>
#include <string>

namespace platform {

// What the log's first line says of the host besides the program and the computer's name.
struct HostFacts {
    std::string system; // the operating system and its version
    bool elevated = false;
    int dpi = 96;
};

// The platform's components, each writing what the launcher asked of it and what came back
// into the setup log, then doing it through the component it wraps: the start and the exit,
// the buttons pressed, the programs started, the waits, the database commands, the profile
// lines changed, the copies, the addresses, the firewall, the connection check and the boxes.
// The application's title opens the log.
class LoggedPlatform {
public:
    LoggedPlatform(Platform& inner, SetupLog& log, HostFacts facts);
    ~LoggedPlatform();
    LoggedPlatform(const LoggedPlatform&) = delete;
    LoggedPlatform& operator=(const LoggedPlatform&) = delete;

    Platform& Components();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace platform
