// Random profile files through the edits, against a plain model of the Windows profile rules
// that works on whole characters and lines. Each file is edited as code page 936 bytes and as
// UTF-16 in both byte orders; all three must give the model's result.
#include "platform/rules/profile/ProfileEncoding.h"
#include "platform/rules/profile/ProfileText.h"
#include "tests/support/ProfileRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace profiletext = platform::profiletext;
using profiletext::Encoding;

// The Chinese characters the files hold, with their code page 936 bytes: trail bytes ']' and
// letters, and UTF-16 units whose bytes are '\n' and '['. ASCII is the same in both.
const std::pair<char16_t, const char*> chinese[] = {
    {u'\u670D', "\xB7\xFE"}, // 服
    {u'\u4E5A', "\x81\x5D"}, // 乚
    {u'\u4E04', "\x81\x41"}, // 丄
    {u'\u4E64', "\x81\x61"}, // 乤
    {u'\u4E0A', "\xC9\xCF"}, // 上
    {u'\u5B89', "\xB0\xB2"}, // 安
};

// Encodes one UTF-16 unit at a time: units below 0x80 as one byte, the listed Chinese characters
// as their two bytes. Any other unit records a test failure and is dropped, so random text may
// only hold characters the table has.
std::string CodePage936(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        const auto found = std::find_if(std::begin(chinese), std::end(chinese),
                                        [unit](const auto& c) { return c.first == unit; });
        if (unit < 0x80)
            bytes += static_cast<char>(unit);
        else if (found != std::end(chinese))
            bytes += found->second;
        else
            ADD_FAILURE() << "no code page 936 bytes for U+" << std::hex
                          << static_cast<unsigned>(unit);
    }
    return bytes;
}

// UTF-16 goes through the library's own Utf16Bytes without a byte-order mark; the test puts the
// mark in front of the file itself, and section, key and value are passed without one.
std::string InEncoding(std::u16string_view text, Encoding encoding) {
    if (encoding == Encoding::CodePage936)
        return CodePage936(text);
    return profiletext::Utf16Bytes(text, encoding);
}

// The model.

using profilerules::IsBlank;
using profilerules::Trimmed;

// Folds only ASCII A to Z, so "IP" matches "ip" while the Chinese names must match exactly.
// Lengths must be equal, so " a" does not match "a"; ModelEdit trims the names it is given before
// comparing.
bool SameName(const std::u16string& left, const std::u16string& right) {
    const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; };
    if (left.size() != right.size())
        return false;
    for (std::size_t at = 0; at < left.size(); ++at)
        if (fold(left[at]) != fold(right[at]))
            return false;
    return true;
}

// One line of the model file: its text without the break, and the break itself, which is "\n",
// "\r\n" or empty for a last line that has none.
struct ModelLine {
    std::u16string content;
    std::u16string ending;

    std::optional<std::u16string> Header() const { return profilerules::HeaderName(content); }
    bool IsFilled() const { return !Trimmed(content).empty(); }
    std::optional<std::u16string> Key() const {
        const std::u16string text = Trimmed(content);
        // A comment is the key its text names; only keys beginning with ';' or '#' meet it.
        if (text.empty() || Header())
            return std::nullopt;
        // The key is the trimmed text before the first '=', or the whole trimmed line when there
        // is none; " k =" gives "k", and "#k" gives "#k".
        return Trimmed(text.substr(0, text.find(u'=')));
    }
};

// Splits only at '\n'. A '\r' just before it moves into the ending, while a '\r' anywhere else
// stays in the content, so Joined gives back the same text. A file ending in '\n' yields no empty
// last line because the loop stops once at reaches the size, and an empty file gives no lines at
// all.
std::vector<ModelLine> Split(const std::u16string& text) {
    std::vector<ModelLine> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t newline = std::min(text.find(u'\n', at), text.size());
        ModelLine line{text.substr(at, newline - at), newline < text.size() ? u"\n" : u""};
        if (!line.ending.empty() && !line.content.empty() && line.content.back() == u'\r') {
            line.content.pop_back();
            line.ending = u"\r\n";
        }
        lines.push_back(line);
        at = newline + 1;
    }
    return lines;
}

std::u16string Joined(const std::vector<ModelLine>& lines) {
    std::u16string text;
    for (const ModelLine& line : lines)
        text.append(line.content).append(line.ending);
    return text;
}

enum class Op { DeleteKey, EraseSection, WriteString };

// The whole edit is done on characters and lines. The section is the first header whose trimmed
// name matches; next is the line of the header after it, or the end.
std::u16string ModelEdit(const std::u16string& file, Op op, const std::u16string& givenSection,
                         const std::u16string& givenKey, const std::u16string& value) {
    const std::u16string section = Trimmed(givenSection);
    const std::u16string key = Trimmed(givenKey);
    std::vector<ModelLine> lines = Split(file);
    // When no header matches, header equals lines.size() and next is one past it; EraseSection
    // clamps next with min, and WriteString appends a new section.
    std::size_t header = 0;
    while (header < lines.size() &&
           !(lines[header].Header() && SameName(*lines[header].Header(), section)))
        ++header;
    std::size_t next = header + 1;
    while (next < lines.size() && !lines[next].Header())
        ++next;
    switch (op) {
    case Op::DeleteKey: {
        bool inSection = false;
        // Deletes only the first matching key line, but looks in every section of that name:
        // inSection turns on again at each later header with the same name.
        for (std::size_t at = 0; at < lines.size(); ++at) {
            if (lines[at].Header()) {
                inSection = SameName(*lines[at].Header(), section);
            } else if (inSection && lines[at].Key() && SameName(*lines[at].Key(), key)) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            }
        }
        return Joined(lines);
    }
    case Op::EraseSection:
        // Removes the header and every line up to the next header, but only for the first section
        // of that name.
        if (header < lines.size())
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header),
                        lines.begin() + static_cast<std::ptrdiff_t>(std::min(next, lines.size())));
        return Joined(lines);
    case Op::WriteString:
        break;
    }
    // Made at once: GCC 12 at -O3 takes an assignment of the other ending for an overlapping copy.
    const bool lineFeedsAlone =
        file.find(u"\r\n") == std::u16string::npos && file.find(u'\n') != std::u16string::npos;
    // New lines use a bare "\n" only when the file has line feeds and no CRLF anywhere; an empty
    // file, or a single line without a break, gets CRLF.
    const std::u16string ending = lineFeedsAlone ? u"\n" : u"\r\n";
    // With no such section, a new header and key line go at the end. The last line is given a
    // break first if it has none, otherwise the header would join it.
    if (header == lines.size()) {
        if (!lines.empty() && lines.back().ending.empty())
            lines.back().ending = ending;
        lines.push_back({std::u16string(u"[").append(section).append(u"]"), ending});
        lines.push_back({std::u16string(key).append(u"=").append(value), ending});
        return Joined(lines);
    }
    // Starts at the header, so a section with no filled lines gets the key right under its header.
    // Blank lines at the section's end stay after the new key.
    std::size_t lastFilled = header;
    for (std::size_t at = header + 1; at < next; ++at) {
        // Only the first section of that name is searched. The matching line keeps everything up
        // to and including its first '=', and the old value is replaced: "k =x" written with 1
        // becomes "k =1". A key line without '=' loses its trailing blanks and gets '=' and the
        // value.
        if (lines[at].Key() && SameName(*lines[at].Key(), key)) {
            std::u16string& content = lines[at].content;
            const std::size_t equals = content.find(u'=');
            if (equals != std::u16string::npos) {
                content.resize(equals + 1);
            } else {
                while (!content.empty() && IsBlank(content.back()))
                    content.pop_back();
                content += u'=';
            }
            content += value;
            return Joined(lines);
        }
        if (lines[at].IsFilled())
            lastFilled = at;
    }
    // The line the new key follows must end in a break, or the key would be appended to it.
    if (lines[lastFilled].ending.empty())
        lines[lastFilled].ending = ending;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastFilled + 1),
                 {std::u16string(key).append(u"=").append(value), ending});
    return Joined(lines);
}

// Random files: lines of random pieces, headers and keys among them often enough to meet the
// names asked for.
const std::u16string pieces[] = {
    u"[",      u"]",      u"=",      u";",      u"#",    u" ",   u"\t",   u"\r",     u"a",
    u"A",      u"ip",     u"IP",     u"k",      u"1",    u"[a]", u"[ip]", u"\u670D", u"\u4E5A",
    u"\u4E04", u"\u4E64", u"\u4E0A", u"\u5B89", u"ip=1", u"k =", u";ip=", u"#k"};
// Names with a trailing ']', a leading ';' or '#', and surrounding blanks, so trimming, brackets
// and comment keys are all met.
const std::u16string names[] = {u"a",      u"ip",     u"k",    u"\u670D",  u"\u4E5A",
                                u"\u4E04", u"\u4E64", u"ip]",  u"\u4E5A]", u";ip",
                                u"#k",     u" a",     u"ip\t", u" \u670D "};
const std::u16string values[] = {u"1", u"", u"\u4E0A\u5B89", u"a b"};

// Each element is equally likely; the upper bound of size minus 1 needs a non-empty array, which
// every array passed here is.
template <typename Random, typename Array> const auto& Pick(Random& random, const Array& array) {
    return array[std::uniform_int_distribution<std::size_t>(0, std::size(array) - 1)(random)];
}

// Builds 0 to 8 lines of 0 to 4 pieces. Every line but the last gets a break, and the last one
// half the time; one break in three is a bare '\n', so files mix both endings. A '\r' piece can
// land just before a break or on its own.
std::u16string RandomFile(std::mt19937& random) {
    std::u16string file;
    const int lines = std::uniform_int_distribution<int>(0, 8)(random);
    for (int line = 0; line < lines; ++line) {
        const int count = std::uniform_int_distribution<int>(0, 4)(random);
        for (int piece = 0; piece < count; ++piece)
            file += Pick(random, pieces);
        if (line + 1 < lines || random() % 2 == 0)
            file += random() % 3 == 0 ? u"\n" : u"\r\n";
    }
    return file;
}

// Returns nullopt when the edit leaves the file as it is; the final return only covers an Op value
// outside the enum.
std::optional<profiletext::Splice> Edit(std::string_view file, Op op, std::string_view section,
                                        std::string_view key, std::string_view value) {
    switch (op) {
    case Op::DeleteKey:
        return profiletext::DeleteKey(file, section, key);
    case Op::EraseSection:
        return profiletext::EraseSection(file, section);
    case Op::WriteString:
        return profiletext::WriteString(file, section, key, value);
    }
    return std::nullopt;
}

TEST(ProfileTextModel, RandomFilesInEveryEncodingEditAsTheModelSays) {
    constexpr int files = 5000;
    const std::pair<Encoding, std::string> encodings[] = {
        {Encoding::CodePage936, ""},
        {Encoding::Utf16LittleEndian, "\xFF\xFE"},
        {Encoding::Utf16BigEndian, "\xFE\xFF"},
    };
    // A fixed seed makes every run draw the same files, so a failing round can be repeated.
    std::mt19937 random(20261211);
    for (int round = 0; round < files; ++round) {
        const std::u16string file = RandomFile(random);
        const Op op = static_cast<Op>(random() % 3);
        const std::u16string& section = Pick(random, names);
        const std::u16string& key = Pick(random, names);
        const std::u16string& value = Pick(random, values);
        // The model is run once on characters. Each encoding must then match the bytes of that
        // single result, so a byte-level edit that met a trail byte such as ']' would differ here.
        const std::u16string expected = ModelEdit(file, op, section, key, value);
        for (const auto& [encoding, mark] : encodings) {
            const std::string before = mark + InEncoding(file, encoding);
            const std::optional<profiletext::Splice> splice =
                Edit(before, op, InEncoding(section, encoding), InEncoding(key, encoding),
                     InEncoding(value, encoding));
            // Without a splice the file must be unchanged, so the model must also have left the
            // text as it was.
            const std::string after = splice ? profiletext::Applied(before, *splice) : before;
            ASSERT_EQ(after, mark + InEncoding(expected, encoding))
                << "round " << round << ", encoding " << static_cast<int>(encoding)
                << ", operation " << static_cast<int>(op);
            if (!splice)
                continue;
            // A splice that is given must change the bytes; an edit that changes nothing has to be
            // reported as nullopt.
            ASSERT_NE(after, before) << "a splice that changes nothing, round " << round;
        }
    }
}

} // namespace
