/*
 * Writes the setup log. Open makes one file per run through the log host, trying numbered names
 * while a name is taken. Write turns each event into one stamped, masked line and appends it at
 * once. A line the file refuses is counted and reported ahead of the next line that succeeds. A
 * log built without a host never gets a file, so its writes do nothing.
 */
#include "platform/log/SetupLog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace platform {
namespace {

constexpr const char* maskedValue = "***";
constexpr const char* utf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr int mostNumbers = 99;

bool StartsWithNoCase(const std::string& text, std::size_t at, const std::string& word) {
    // Only the text is lowered, so the word must be lower case.
    if (text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    return true;
}

// Where a value that begins at `at` ends: after its closing quote or brace (a doubled one
// stands for itself), else at the next separator or line end.
std::size_t ValueEnd(const std::string& text, std::size_t at) {
    if (at < text.size() && (text[at] == '"' || text[at] == '\'' || text[at] == '{')) {
        const char closing = text[at] == '{' ? '}' : text[at];
        // With 'a''b';x from 0, the quote at 2 is doubled, the search resumes at 4, finds 5 and
        // returns 6. An unclosed value runs to the end.
        for (std::size_t end = text.find(closing, at + 1); end != std::string::npos;
             end = text.find(closing, end + 2))
            if (end + 1 == text.size() || text[end + 1] != closing)
                return end + 1;
        return text.size();
    }
    const std::size_t end = text.find_first_of(";\r\n", at);
    return end == std::string::npos ? text.size() : end;
}

std::string TwoDigits(int value) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", value);
    return digits;
}

std::string FileName(const std::string& title, const LocalTime& time, int number) {
    std::string name = title + " " + std::to_string(time.year) + "-" + TwoDigits(time.month) + "-" +
                       TwoDigits(time.day) + " " + TwoDigits(time.hour) + "-" +
                       TwoDigits(time.minute) + "-" + TwoDigits(time.second);
    if (number > 1)
        name += " (" + std::to_string(number) + ")";
    return name + ".log";
}

std::string Stamp(const LocalTime& time) {
    char stamp[32];
    // Each field is reduced to its width, so the stamp is always 24 characters and fits the
    // buffer.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d ", time.year % 10000,
                  time.month % 100, time.day % 100, time.hour % 100, time.minute % 100,
                  time.second % 100, time.millisecond % 1000);
    return stamp;
}

} // namespace

// Keys are found anywhere, even inside a longer word. "Server=x;Password = s;Uid=u" becomes
// "Server=x;Password = ***;Uid=u": the spaces are kept, and the value up to ";" is replaced.
std::string MaskPasswords(const std::string& text) {
    std::string masked;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t keyLength = 0;
        for (const char* key : {"password", "pwd"})
            if (StartsWithNoCase(text, at, key))
                keyLength = std::char_traits<char>::length(key);
        std::size_t equals = at + keyLength;
        while (keyLength != 0 && equals < text.size() && text[equals] == ' ')
            ++equals;
        if (keyLength == 0 || equals >= text.size() || text[equals] != '=') {
            masked += text[at++];
            continue;
        }
        std::size_t value = equals + 1;
        while (value < text.size() && text[value] == ' ')
            ++value;
        masked += text.substr(at, value - at) + maskedValue;
        at = ValueEnd(text, value);
    }
    return masked;
}

SetupLog& SetupLog::None() {
    static SetupLog none;
    return none;
}

void SetupLog::Open(const std::string& title) {
    if (m_opened || m_host == nullptr)
        return;
    // Set before trying, so a run that could not make a file never tries again.
    m_opened = true;
    const LocalTime now = m_host->Now();
    for (int number = 1; number <= mostNumbers; ++number) {
        CreatedLog created = m_host->CreateInTemporaryFolder(FileName(title, now, number));
        // A taken name moves on to the next number; any other outcome ends the attempt, with or
        // without a file.
        if (created.outcome == CreateOutcome::Taken)
            continue;
        if (created.outcome == CreateOutcome::Created && created.file) {
            m_file = std::move(created.file);
            m_path = created.path;
            // If the byte-order mark cannot be written, the file is dropped and Path is empty.
            if (m_style.byteOrderMark && !Append(utf8ByteOrderMark)) {
                m_file.reset();
                m_path.clear();
            }
        }
        return;
    }
}

void SetupLog::AddSecret(const std::string& secret) {
    // An empty secret is ignored, since it would match at every position.
    if (!secret.empty() && std::find(m_secrets.begin(), m_secrets.end(), secret) == m_secrets.end())
        m_secrets.push_back(secret);
}

void SetupLog::Write(const std::string& event) {
    if (!m_file || m_full)
        return;
    std::string bytes;
    if (m_lost != 0)
        bytes = Line(std::to_string(m_lost) + " line(s) of this log could not be written.");
    bytes += Line(event);
    // Room for this notice is reserved in every check, so the log ends with it within sizeLimit.
    // Once it is written, m_full ends all writes.
    const std::string last =
        Line("The log stops here: it has reached its limit of " + std::to_string(sizeLimit / 1024) +
             " KB, and later events are not written.");
    if (m_written + bytes.size() + last.size() > sizeLimit) {
        m_full = true;
        bytes = last;
    }
    // A failed append counts one more lost line, even when it carried the earlier notice.
    if (Append(bytes))
        m_lost = 0;
    else
        m_lost += 1;
}

std::string SetupLog::Line(const std::string& text) {
    std::string line;
    for (char c : Masked(text)) {
        // Line breaks become " | " and carriage returns vanish, so each event stays on one line.
        if (c == '\n')
            line += " | ";
        else if (c != '\r')
            line += c;
    }
    return Stamp(m_host->Now()) + line + m_style.newline;
}

std::string SetupLog::Masked(const std::string& text) const {
    std::string masked = MaskPasswords(text);
    for (const std::string& secret : m_secrets)
        for (std::size_t at = masked.find(secret); at != std::string::npos;
             at = masked.find(secret, at + 3))
            masked.replace(at, secret.size(), maskedValue);
    return masked;
}

bool SetupLog::Append(const std::string& bytes) {
    if (!m_file->Append(bytes))
        return false;
    m_written += bytes.size();
    return true;
}

} // namespace platform
