/*
 * Converts between UTF-8 strings and the UTF-16LE bytes TDS carries. Undecodable input becomes
 * U+FFFD in both directions, so neither conversion fails. Utf16Length counts code units by
 * performing the full encoding.
 */
#include "engine/Utf16.h"

#include "platform/rules/Utf8CodePoints.h"

#include <optional>

namespace engine {
namespace {

constexpr char32_t replacement = 0xFFFD;

} // namespace

Bytes Utf8ToUtf16Le(const std::string& text) {
    std::u16string units;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::optional<char32_t> point = platform::NextCodePoint(text, at)) {
            platform::AppendUtf16(units, *point);
        } else {
            // Each byte that starts no valid code point becomes one U+FFFD and is skipped on its
            // own, so decoding resumes at the very next byte.
            units.push_back(static_cast<char16_t>(replacement));
            ++at;
        }
    }
    ByteWriter out;
    // Each unit is written low byte first.
    for (const char16_t unit : units)
        out.U16Le(unit);
    return out.Take();
}

std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    const std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t k) {
        return static_cast<char32_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
    };
    for (std::size_t k = 0; k < units; ++k) {
        const char32_t first = unit(k);
        // A high surrogate followed by a low surrogate forms one code point. For example, 0xD83D
        // and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600, and both units are consumed.
        if (first >= 0xD800 && first <= 0xDBFF && k + 1 < units && unit(k + 1) >= 0xDC00 &&
            unit(k + 1) <= 0xDFFF) {
            platform::AppendUtf8(out, 0x10000 + ((first - 0xD800) << 10) + (unit(k + 1) - 0xDC00));
            ++k;
        } else if (first >= 0xD800 && first <= 0xDFFF) {
            platform::AppendUtf8(out, replacement);
        } else {
            platform::AppendUtf8(out, first);
        }
    }
    // An odd trailing byte cannot form a unit and becomes one U+FFFD.
    if (bytes.size() % 2 != 0)
        platform::AppendUtf8(out, replacement);
    return out;
}

std::size_t Utf16Length(const std::string& text) {
    return Utf8ToUtf16Le(text).size() / 2;
}

} // namespace engine
