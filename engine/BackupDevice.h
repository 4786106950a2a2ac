#pragma once

#include "engine/Bytes.h"
#include "platform/RegularFile.h"

#include <string>
#include <variant>

namespace engine {

// The server's rendering of the Windows error of a file it could not read, as it quotes it in
// its messages: "2(The system cannot find the file specified.)".
std::string WindowsErrorText(platform::FileError error);

// Reads a whole backup file from a host path, of at most maxBackupSize bytes. Failures carry
// the Windows code a Windows server would see for the same situation (ReadRegularFile).
std::variant<Bytes, platform::FileError> ReadBackupDevice(const std::string& hostPath);

// The largest backup the engine reads, so that a stray huge file cannot exhaust memory.
inline constexpr std::size_t maxBackupSize = std::size_t{256} << 20;

} // namespace engine
