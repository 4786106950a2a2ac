#pragma once

// The Windows system error codes this system meets, reports or words, by their names in the
// system's documentation (ERROR_FILE_NOT_FOUND is errorFileNotFound), for the code that
// cannot include the system's headers: the POSIX host, the run-time texts and the stand-in
// engine.
namespace platform {

inline constexpr int errorFileNotFound = 2;
inline constexpr int errorPathNotFound = 3;
inline constexpr int errorAccessDenied = 5;
inline constexpr int errorNotEnoughMemory = 8;
inline constexpr int errorFilenameExcedRange = 206; // the file name or extension is too long
inline constexpr int errorDirectory = 267;          // the directory name is invalid
inline constexpr int errorIoDevice = 1117;
inline constexpr int errorCantResolveFilename = 1921;

} // namespace platform
