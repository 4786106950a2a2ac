// The profile edits given any file in each of its three encodings, with any names and value:
// every line the edit is not about stays byte for byte. A key's delete takes one line that is
// no header; a write changes the key's line after its '=', or adds "key=value" (after a line
// break given to a last line without one, and after a new header when the section is
// missing); a section's erase takes a run of lines holding one header.
//
// Input: a byte choosing the edit (value % 3) and the encoding (value / 3 % 3), then the
// section, the key and the value, each a length byte and that many bytes in the file's
// encoding, then the file after its byte-order mark.
#include "platform/rules/profile/ProfileEncoding.h"
#include "platform/rules/profile/ProfileText.h"
#include "tests/support/ProfileRules.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace {

namespace profiletext = platform::profiletext;
using profiletext::Encoding;

enum class Op { DeleteKey, EraseSection, WriteString };

[[noreturn]] void Fail(const char* what) {
    std::cerr << "profile_text_fuzz: " << what << "\n";
    std::abort();
}

// One line with its ending, as bytes and as characters: a code page 936 character is a
// byte or a lead byte with its trail byte, a UTF-16 one a code unit. Characters outside
// ASCII never equal an ASCII one.
struct Line {
    std::string bytes;
    std::u32string characters;

    bool HasNewline() const { return !characters.empty() && characters.back() == U'\n'; }
    bool IsHeader() const {
        std::u32string text = characters;
        if (HasNewline())
            text.pop_back();
        return profilerules::HeaderName(text).has_value();
    }
};

bool IsLeadAndTrail(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x81 || lead == 0xFF || at + 1 >= bytes.size())
        return false;
    const auto trail = static_cast<unsigned char>(bytes[at + 1]);
    return trail >= 0x40 && trail != 0x7F && trail != 0xFF;
}

std::vector<Line> Lines(std::string_view text, Encoding encoding) {
    std::vector<Line> lines(1);
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        char32_t character = static_cast<unsigned char>(text[at]);
        if (encoding == Encoding::CodePage936 && IsLeadAndTrail(text, at)) {
            length = 2;
            character = 0x10000 | character << 8 | static_cast<unsigned char>(text[at + 1]);
        } else if (encoding != Encoding::CodePage936) {
            length = 2;
            character = profiletext::Utf16Units(text.substr(at, 2), encoding)[0];
        }
        lines.back().bytes.append(text.substr(at, length));
        lines.back().characters += character;
        if (character == U'\n')
            lines.emplace_back();
        at += length;
    }
    if (lines.back().bytes.empty())
        lines.pop_back();
    return lines;
}

// A name or value as the edit takes it: in the file's encoding, whole characters, no line
// break (which would make a line of its own).
std::string Name(std::string_view bytes, Encoding encoding) {
    if (encoding == Encoding::CodePage936) {
        std::string name(bytes);
        std::erase(name, '\n');
        return name;
    }
    std::u16string units = profiletext::Utf16Units(bytes, encoding);
    std::erase(units, u'\n');
    return profiletext::Utf16Bytes(units, encoding);
}

// A name as an edit writes it: without the blanks given around it. No trail byte of code
// page 936 is a blank, so its bytes trim as characters do.
std::string TrimmedName(const std::string& name, Encoding encoding) {
    const std::u16string units = profilerules::Trimmed(
        encoding == Encoding::CodePage936 ? std::u16string(name.begin(), name.end())
                                          : profiletext::Utf16Units(name, encoding));
    if (encoding != Encoding::CodePage936)
        return profiletext::Utf16Bytes(units, encoding);
    std::string bytes;
    for (const char16_t unit : units)
        bytes += static_cast<char>(unit);
    return bytes;
}

std::string Ascii(std::string_view text, Encoding encoding) {
    if (encoding == Encoding::CodePage936)
        return std::string(text);
    return profiletext::Utf16Bytes(std::u16string(text.begin(), text.end()), encoding);
}

bool IsLineWithEnding(const std::string& line, const std::string& content, Encoding encoding) {
    return line == content + Ascii("\r\n", encoding) || line == content + Ascii("\n", encoding);
}

// The bytes of a line without its ending ("\r\n" or "\n").
std::string Content(const Line& line, Encoding encoding) {
    std::string bytes = line.bytes;
    for (const char* ending : {"\r\n", "\n"})
        if (bytes.ends_with(Ascii(ending, encoding)))
            return bytes.substr(0, bytes.size() - Ascii(ending, encoding).size());
    return bytes;
}

// The key's line rewritten: its text up to the first '=' (or, without one, up to its
// trailing blanks, then '='), the value, its ending.
void CheckRewrite(const Line& before, const Line& after, const std::string& value,
                  Encoding encoding) {
    const std::string content = Content(before, encoding);
    const std::string ending = before.bytes.substr(content.size());
    const std::vector<Line> contentLines = Lines(content, encoding);
    const std::u32string characters =
        contentLines.empty() ? std::u32string() : contentLines[0].characters;
    std::size_t keep = 0; // bytes of the content kept
    std::size_t bytes = 0;
    bool equals = false;
    for (const char32_t c : characters) {
        bytes += encoding == Encoding::CodePage936 && c < 0x10000 ? 1 : 2;
        if (c == U'=') {
            keep = bytes;
            equals = true;
            break;
        }
        if (!profilerules::IsBlank(c))
            keep = bytes;
    }
    const std::string expected =
        content.substr(0, keep) + (equals ? "" : Ascii("=", encoding)) + value + ending;
    if (after.bytes != expected)
        Fail("a key's line rewritten other than after its '='");
}

void CheckEdit(Op op, const std::vector<Line>& before, const std::vector<Line>& after,
               const std::string& section, const std::string& key, const std::string& value,
               Encoding encoding) {
    const auto same = [](const Line& a, const Line& b) { return a.bytes == b.bytes; };
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && same(before[prefix], after[prefix]))
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           same(before[before.size() - 1 - suffix], after[after.size() - 1 - suffix]))
        ++suffix;
    const std::size_t removed = before.size() - prefix - suffix;
    const std::size_t added = after.size() - prefix - suffix;
    switch (op) {
    case Op::DeleteKey:
        if (removed != 1 || added != 0 || before[prefix].IsHeader())
            Fail("a delete that is not one line of a key");
        return;
    case Op::EraseSection:
        if (added != 0 ||
            std::count_if(before.begin() + static_cast<std::ptrdiff_t>(prefix),
                          before.begin() + static_cast<std::ptrdiff_t>(prefix + removed),
                          [](const Line& line) { return line.IsHeader(); }) != 1)
            Fail("an erase that is not one section's lines");
        return;
    case Op::WriteString:
        break;
    }
    if (removed > 1 || added < removed || added > removed + 2)
        Fail("a write that changes lines other than its key's");
    if (removed == 1 && added == 1) {
        CheckRewrite(before[prefix], after[prefix], value, encoding);
        return;
    }
    std::size_t at = prefix;
    if (removed == 1) {
        if (before[prefix].HasNewline() ||
            !IsLineWithEnding(after[prefix].bytes, before[prefix].bytes, encoding))
            Fail("a line changed before the key's that only needed a line break");
        ++at;
    }
    if (added - removed == 2 &&
        !IsLineWithEnding(
            after[at++].bytes,
            Ascii("[", encoding) + TrimmedName(section, encoding) + Ascii("]", encoding), encoding))
        Fail("a section added with another header");
    if (!IsLineWithEnding(after[at].bytes,
                          TrimmedName(key, encoding) + Ascii("=", encoding) + value, encoding))
        Fail("a key added as another line");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.empty())
        return 0;
    const auto choice = static_cast<unsigned char>(input[0]);
    input.remove_prefix(1);
    const Op op = static_cast<Op>(choice % 3);
    const char* marks[] = {"", "\xFF\xFE", "\xFE\xFF"};
    std::string_view fields[3];
    for (std::string_view& field : fields) {
        const std::size_t length =
            input.empty()
                ? 0
                : std::min<std::size_t>(static_cast<unsigned char>(input[0]), input.size() - 1);
        field = input.substr(input.empty() ? 0 : 1, length);
        input.remove_prefix(std::min(input.size(), length + 1));
    }
    const std::string file = marks[choice / 3 % 3] + std::string(input);
    const Encoding encoding = profiletext::EncodingOf(file);
    const std::string mark = file.substr(0, profiletext::MarkSize(encoding));
    const std::string section = Name(fields[0], encoding);
    const std::string key = Name(fields[1], encoding);
    const std::string value = Name(fields[2], encoding);

    std::optional<profiletext::Splice> splice;
    switch (op) {
    case Op::DeleteKey:
        splice = profiletext::DeleteKey(file, section, key);
        break;
    case Op::EraseSection:
        splice = profiletext::EraseSection(file, section);
        break;
    case Op::WriteString:
        splice = profiletext::WriteString(file, section, key, value);
        break;
    }
    if (!splice)
        return 0;
    const std::string edited = profiletext::Applied(file, *splice);
    if (edited == file)
        Fail("an edit that changes nothing");
    if (!edited.starts_with(mark))
        Fail("an edit that takes the byte-order mark");
    // A last odd byte of a UTF-16 file is no character: it stays last, after every line.
    const std::size_t stray =
        encoding != Encoding::CodePage936 && (file.size() - mark.size()) % 2 != 0 ? 1 : 0;
    if (stray != 0 && ((edited.size() - mark.size()) % 2 == 0 || edited.back() != file.back()))
        Fail("an edit that moves the odd byte at the end of a UTF-16 file");
    const std::string_view text(file), editedText(edited);
    CheckEdit(
        op, Lines(text.substr(mark.size(), text.size() - mark.size() - stray), encoding),
        Lines(editedText.substr(mark.size(), editedText.size() - mark.size() - stray), encoding),
        section, key, value, encoding);
    return 0;
}
