#pragma once

#include "platform/LogHost.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// How a host's text files look: a UTF-8 byte-order mark or none, and the line end.
struct LogStyle {
    bool byteOrderMark = false;
    const char* newline = "\n";
};

// Replaces the value of every Password= or PWD= (any case) with ***.
std::string MaskPasswords(const std::string& text);

// One file per run of the launcher, one line per event, each line stamped with the local
// time and written through at once. It never stops the setup: a file that cannot be made
// means no log, a line that cannot be written is counted and said in the next one that is.
// A run stays under 64 KB; the last line then says that the log stops there. No password
// reaches it: values after Password= or PWD= and every secret it is told of become ***.
class SetupLog {
public:
    static constexpr std::size_t sizeLimit = 64 * 1024;

    // A log that writes nothing until it is opened.
    SetupLog() = default;
    SetupLog(LogHost& host, LogStyle style) : m_host(&host), m_style(style) {}
    SetupLog(const SetupLog&) = delete;
    SetupLog& operator=(const SetupLog&) = delete;

    // Creates the file, named after the title, the date and the time, with a number added
    // when that name is taken; once only.
    void Open(const std::string& title);
    // The file's path; empty when there is none.
    const std::string& Path() const { return m_path; }

    void Write(const std::string& event);
    // A text that no line may show, whatever its key.
    void AddSecret(const std::string& secret);

    // The log of nothing, for platforms without one.
    static SetupLog& None();

private:
    std::string Line(const std::string& text);
    bool Append(const std::string& bytes);
    std::string Masked(const std::string& text) const;

    LogHost* m_host = nullptr;
    LogStyle m_style;
    bool m_opened = false;
    std::unique_ptr<LogFile> m_file;
    std::string m_path;
    std::size_t m_written = 0;
    std::size_t m_lost = 0;
    bool m_full = false;
    std::vector<std::string> m_secrets;
};

} // namespace platform
