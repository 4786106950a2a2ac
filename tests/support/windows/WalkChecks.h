#pragma once

// What the walking tests share beside the walker: their output both shown as it comes and
// kept, the host's paths under Wine, the files the launcher leaves and programs run to their
// end.

#include "platform/win32/Handle.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace walk {

// Shows what is written as it comes, for a walk that hangs, and keeps it for the checks.
class Transcript : public std::ostream {
public:
    Transcript();
    std::string Text() const { return m_buffer.kept.str(); }
    std::vector<std::string> Lines() const;

private:
    struct Buffer : std::streambuf {
        std::ostringstream kept;
        int overflow(int c) override;
        std::streamsize xsputn(const char* text, std::streamsize size) override;
    };
    Buffer m_buffer;
};

// The lines as expected, each a pattern in which * stands for any text.
testing::AssertionResult LinesMatch(const std::vector<std::string>& actual,
                                    const std::vector<std::string>& expected);

// A file of the host, by its path under Wine's drive Z.
std::wstring HostPath(std::string_view unixPath);
std::string CodePage936(std::string_view utf8);
// The one folder a zip was unpacked into, which holds launcher.exe; empty when the unpacked
// zip holds anything else.
std::filesystem::path OnlyFolderWithTheLauncher(const std::filesystem::path& unpacked);

// Starts a command line in the folder, without a window; its process, or no handle when it
// did not start. With a file given, its output and errors go there; a file that cannot be
// written fails the test, and nothing runs.
platform::win32::Handle StartProcess(std::wstring commandLine, const std::wstring& folder,
                                     const std::wstring& output = {});
// The same, run to its end within the limit: its exit code, or nothing when it did not start
// or end (then it is ended).
std::optional<DWORD> RunToEnd(std::wstring commandLine, const std::wstring& folder,
                              DWORD limitMs = 60000, const std::wstring& output = {});

// One statement through ODBC's "SQL Server" driver, logged in as the setup does: whether it
// connected and ran, the first column of each row, and the server's messages.
struct SqlResult {
    bool connected = false;
    bool ran = false;
    std::vector<std::string> rows;
    std::vector<std::string> messages;
};
SqlResult RunSql(const std::wstring& server, const std::wstring& statement);

// A folder of its own under the temporary folder, removed with what it holds.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace walk
