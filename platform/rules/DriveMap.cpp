/*
 * Converts Windows drive paths to host paths and back under a fixed layout. Drive C is a chosen
 * host directory and drive Z is the host root. A native map passes paths through unchanged in both
 * directions.
 */
#include "platform/rules/DriveMap.h"

#include <cctype>

namespace platform {
namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The part of a Windows path after "X:", with '/' separators and no empty components.
std::string HostTail(const std::string& windowsPath) {
    std::string tail;
    // Starting at index 2 skips the letter and colon. Runs of separators collapse to one '/' and
    // leading ones are dropped: "C:\\a//b\" gives a/b.
    for (std::size_t i = 2; i < windowsPath.size(); ++i) {
        if (!IsSeparator(windowsPath[i])) {
            tail += windowsPath[i];
        } else if (!tail.empty() && tail.back() != '/') {
            tail += '/';
        }
    }
    if (!tail.empty() && tail.back() == '/')
        tail.pop_back();
    return tail;
}

std::string Backslashed(std::string path) {
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

} // namespace

DriveMap::DriveMap(std::string driveCDirectory) : m_driveC(std::move(driveCDirectory)) {
    // Trailing slashes are removed but a lone "/" is kept, so "/home/u/" becomes "/home/u".
    while (m_driveC.size() > 1 && m_driveC.back() == '/')
        m_driveC.pop_back();
}

DriveMap DriveMap::Native() {
    DriveMap native("C:");
    native.m_native = true;
    return native;
}

std::optional<std::string> DriveMap::HostPath(const std::string& windowsPath) const {
    // Needs a letter followed by ':'; a UNC path or a bare relative path gets nothing.
    if (windowsPath.size() < 2 || windowsPath[1] != ':' ||
        !std::isalpha(static_cast<unsigned char>(windowsPath[0])))
        return std::nullopt;
    if (m_native)
        return windowsPath;
    // Upper-casing the letter makes "c:" and "C:" map alike.
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(windowsPath[0])));
    const std::string tail = HostTail(windowsPath);
    if (drive == 'C')
        return tail.empty() ? m_driveC : m_driveC + "/" + tail;
    // "Z:\etc\x" gives "/etc/x", and "Z:" alone gives "/".
    if (drive == 'Z')
        return "/" + tail;
    return std::nullopt;
}

std::string DriveMap::WindowsPath(const std::string& hostPath) const {
    if (m_native)
        return hostPath;
    if (hostPath == m_driveC)
        return "C:\\";
    // The prefix must end at a '/', so "/home/user2" is not taken as lying under "/home/user".
    if (hostPath.size() > m_driveC.size() && hostPath.compare(0, m_driveC.size(), m_driveC) == 0 &&
        hostPath[m_driveC.size()] == '/')
        return "C:" + Backslashed(hostPath.substr(m_driveC.size()));
    // Any other path goes on drive Z with '/' turned into '\': "/tmp/a" gives "Z:\tmp\a".
    return "Z:" + Backslashed(hostPath);
}

} // namespace platform
