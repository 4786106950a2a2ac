/*
 * Works out how a profile file's text is stored from its first bytes and converts between UTF-16
 * bytes, UTF-16 code units and UTF-8. Callers skip MarkSize bytes before handing the rest to
 * Utf16Units. Both UTF-8 conversions pass through code units, so surrogate pairs are joined or
 * split there.
 */
#include "platform/rules/profile/ProfileEncoding.h"

#include "platform/rules/Utf8CodePoints.h"

namespace platform::profiletext {
namespace {

bool StartsWith(std::string_view file, std::string_view mark) {
    // substr clamps to the file's size, so a file shorter than the mark, an empty one included,
    // compares unequal and counts as code page 936.
    return file.substr(0, mark.size()) == mark;
}

} // namespace

Encoding EncodingOf(std::string_view file) {
    if (StartsWith(file, "\xFF\xFE"))
        return Encoding::Utf16LittleEndian;
    if (StartsWith(file, "\xFE\xFF"))
        return Encoding::Utf16BigEndian;
    return Encoding::CodePage936;
}

std::size_t MarkSize(Encoding encoding) {
    return encoding == Encoding::CodePage936 ? 0 : 2;
}

std::u16string Utf16Units(std::string_view bytes, Encoding encoding) {
    const bool little = encoding == Encoding::Utf16LittleEndian;
    // The size rounds down: five bytes give two units, and the fifth byte is dropped.
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        // For bytes 0x41 0x00, little-endian gives unit 0x0041 and big-endian gives 0x4100.
        units[i] = static_cast<char16_t>(little ? second << 8 | first : first << 8 | second);
    }
    return units;
}

std::string Utf16Bytes(std::u16string_view units, Encoding encoding) {
    const bool little = encoding == Encoding::Utf16LittleEndian;
    std::string bytes(units.size() * 2, '\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto high = static_cast<char>(units[i] >> 8);
        const auto low = static_cast<char>(units[i] & 0xFF);
        bytes[2 * i] = little ? low : high;
        bytes[2 * i + 1] = little ? high : low;
    }
    return bytes;
}

std::optional<std::string> Utf16BytesOfUtf8(std::string_view utf8, Encoding encoding) {
    std::u16string units;
    units.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        // The loop moves forward only through NextCodePoint, which is handed `at`. On the first
        // failure nothing is returned, not even a partial result.
        const std::optional<char32_t> point = NextCodePoint(utf8, at);
        if (!point)
            return std::nullopt;
        AppendUtf16(units, *point);
    }
    return Utf16Bytes(units, encoding);
}

std::optional<std::string> Utf8OfUtf16Bytes(std::string_view bytes, Encoding encoding) {
    const std::u16string units = Utf16Units(bytes, encoding);
    std::string utf8;
    for (std::size_t at = 0; at < units.size(); ++at) {
        char32_t point = units[at];
        // For units 0xD83D 0xDE00, this gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and ++at
        // consumes the low unit. A high surrogate at the end, one followed by no low surrogate, or
        // a lone low surrogate fails.
        if (point >= 0xD800 && point <= 0xDBFF && at + 1 < units.size() &&
            units[at + 1] >= 0xDC00 && units[at + 1] <= 0xDFFF)
            point = 0x10000 + ((point - 0xD800) << 10) + (units[++at] - 0xDC00);
        else if (point >= 0xD800 && point <= 0xDFFF)
            return std::nullopt;
        AppendUtf8(utf8, point);
    }
    return utf8;
}

} // namespace platform::profiletext
