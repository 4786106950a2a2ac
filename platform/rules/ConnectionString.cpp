/*
 * Turns an OLE DB style connection string into the user, password, catalog and data source of a
 * connection, and splits the data source into host, instance and port. ParseConnectionString scans
 * the entries left to right into a map keyed by the lower-cased key. It then looks up the keys it
 * needs and hands the Data Source text to ParseDataSource. Every problem throws an Exception
 * worded by the messages functions, and Malformed and BadDataSource never return.
 */
#include "platform/rules/ConnectionString.h"

#include "platform/rules/Exception.h"
#include "platform/rules/Messages.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

namespace platform {
namespace {

// Only space and tab count as blanks, so a newline or other whitespace stays part of a key or
// value.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// An empty or all-blank text gives an empty string, because the second loop stops at begin.
std::string Trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Lower-cases ASCII letters only, so the result does not depend on locale; bytes of multi-byte
// characters pass through unchanged.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

// Values are never quoted in messages: one of them is the password.
[[noreturn]] void Malformed(const std::string& what) {
    throw Exception(messages::InvalidConnectionString(what));
}

// Unlike Malformed, this quotes the Data Source text in the message; that text is never the
// password.
[[noreturn]] void BadDataSource(const std::string& text, const std::string& what) {
    throw Exception(messages::InvalidDataSource(text, what));
}

// Reads a quoted value starting at the opening quote; `position` ends after the closing one.
std::string ReadQuoted(const std::string& text, std::size_t& position, const std::string& key) {
    // The opening character, of either kind, is also the closing one, so a '-quoted value may hold
    // " freely. Example: 'it''s' reads as it's, and position ends just past the final quote.
    const char quote = text[position++];
    std::string value;
    for (;;) {
        // Reaching the end before a lone closing quote is an error that names only the key.
        if (position == text.size())
            Malformed(messages::ValueWithoutClosingQuote(key));
        const char c = text[position++];
        if (c != quote) {
            value += c;
        } else if (position < text.size() && text[position] == quote) {
            // A doubled quote stands for one quote character in the value.
            value += quote;
            ++position;
        } else {
            return value;
        }
    }
}

// The value of a key, or nothing when the connection string does not give it.
std::optional<std::string> Take(const std::map<std::string, std::string>& entries,
                                const char* key) {
    const auto found = entries.find(key);
    if (found == entries.end())
        return std::nullopt;
    return found->second;
}

} // namespace

ConnectionSettings ParseConnectionString(const std::string& connectionString) {
    const std::string& text = connectionString;
    std::map<std::string, std::string> entries; // by lower-case key; the last one wins
    std::size_t position = 0;
    // Counts entries from 1 for messages; skipped separators and blanks are not counted, so in
    // ";;a" the entry a is entry 1.
    int entry = 0;
    while (position < text.size()) {
        // Empty entries, a leading ';' and a trailing ';' are all skipped without error.
        if (text[position] == ';' || IsBlank(text[position])) {
            ++position;
            continue;
        }
        ++entry;
        // Whichever of '=' and ';' comes first decides, so a key can hold neither. A value may
        // hold '=': "a=b=c" gives key a and value b=c.
        const std::size_t equals = text.find_first_of("=;", position);
        if (equals == std::string::npos || text[equals] == ';')
            Malformed(messages::EntryWithoutEquals(entry));
        const std::string key = Trim(text.substr(position, equals - position));
        // " =x" leaves a blank key and fails here.
        if (key.empty())
            Malformed(messages::EntryWithoutKey(entry));
        position = equals + 1;
        // Blanks after '=' are skipped so that a quote after them still opens a quoted value.
        while (position < text.size() && IsBlank(text[position]))
            ++position;

        std::string value;
        // Only a quote as the first non-blank character opens a quoted value; in a=x"y the quote
        // is kept as a literal character.
        if (position < text.size() && (text[position] == '"' || text[position] == '\'')) {
            value = ReadQuoted(text, position, key);
            while (position < text.size() && IsBlank(text[position]))
                ++position;
            // Only blanks may follow the closing quote before the ';' or the end. Position is left
            // on that ';' for the loop to skip.
            if (position < text.size() && text[position] != ';')
                Malformed(messages::TextAfterClosingQuote(key));
        } else {
            // find gives npos when no ';' follows, and min clamps that to the end of the text.
            const std::size_t end = std::min(text.find(';', position), text.size());
            // Inner blanks are kept: "a = b c ;" gives the value "b c".
            value = Trim(text.substr(position, end - position));
            position = end;
        }
        // Keys are trimmed but inner blanks are kept, so "user  id" with two spaces does not match
        // "user id".
        entries[Lower(key)] = std::move(value);
    }

    // Data Source is checked before User ID, so when both are missing only Data Source is
    // reported.
    const auto dataSource = Take(entries, "data source");
    if (!dataSource)
        Malformed(messages::MissingSetting("Data Source"));
    const auto user = Take(entries, "user id");
    if (!user)
        Malformed(messages::MissingSetting("User ID"));
    // An entry with an empty value, like "User ID=", counts as given. The braced list is evaluated
    // left to right, so any missing-setting error comes before any Data Source error.
    return ConnectionSettings{*user, Take(entries, "password").value_or(""),
                              Take(entries, "initial catalog").value_or(""),
                              ParseDataSource(*dataSource)};
}

// The port is split off at the first comma before the instance is split at the first backslash.
// Example: "srv\inst,1433" gives host srv, instance inst and port 1433.
DataSource ParseDataSource(const std::string& text) {
    DataSource source;
    source.text = Trim(text);
    std::string server = source.text;

    if (const std::size_t comma = server.find(','); comma != std::string::npos) {
        const std::string portText = Trim(server.substr(comma + 1));
        // from_chars accepts no sign and no leading blank. The end check rejects "14x", and a
        // number too large for unsigned sets an error; 0 and 70000 fail the range test.
        unsigned port = 0;
        const auto [end, error] =
            std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (portText.empty() || error != std::errc() || end != portText.data() + portText.size() ||
            port < 1 || port > 65535)
            BadDataSource(source.text, messages::PortOutOfRange());
        source.port = static_cast<std::uint16_t>(port);
        server = server.substr(0, comma);
    }
    if (const std::size_t backslash = server.find('\\'); backslash != std::string::npos) {
        // "srv\" leaves an empty instance and fails.
        source.instance = Trim(server.substr(backslash + 1));
        if (source.instance.empty())
            BadDataSource(source.text, messages::NoInstanceName());
        server = server.substr(0, backslash);
    }
    source.host = Trim(server);
    // ",1433" or "\inst" leaves no host. The checks run in the order port, instance, host, so only
    // the first problem is reported.
    if (source.host.empty())
        BadDataSource(source.text, messages::NoComputerNamed());
    return source;
}

} // namespace platform
