/*
 * Checks how profile file bytes are classed by their leading bytes and how UTF-8 text is turned
 * into UTF-16 bytes. EncodingOf is expected to report UTF-16 only for a file that starts with one
 * of the two byte-order marks, and code page 936 for everything else. Utf16BytesOfUtf8 is expected
 * to refuse malformed UTF-8 with nullopt and otherwise give the listed little-endian bytes, or
 * those bytes with each pair swapped for big-endian.
 */
#include "platform/rules/profile/ProfileEncoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::profiletext::Encoding;
namespace profiletext = platform::profiletext;

TEST(ProfileEncoding, IsTheUtf16MarksOrCodePage936) {
    // The entry with a NUL needs its length of 4 given, since a plain literal would stop at the
    // NUL. A single 0xFF byte, other leading bytes, and a mark that stands after the first line
    // all fall back to code page 936.
    const std::pair<std::string, Encoding> files[] = {
        {"\xFF\xFE", Encoding::Utf16LittleEndian},
        {std::string("\xFE\xFF\0[", 4), Encoding::Utf16BigEndian},
        {"\xEF\xBB\xBF[a]", Encoding::CodePage936},
        {"\xFF", Encoding::CodePage936},
        {"", Encoding::CodePage936},
        {"[a]\r\n\xFF\xFE", Encoding::CodePage936},
    };
    for (const auto& [file, encoding] : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(profiletext::EncodingOf(file), encoding);
    }
}

TEST(ProfileEncoding, Utf16BytesOfUtf8InEachByteOrder) {
    const struct {
        const char* name;
        std::string utf8;
        // Expected little-endian bytes, or nullopt where the input must be refused as malformed.
        std::optional<std::string> littleEndian;
    } cases[] = {
        {"ASCII", "ip=1", std::string("i\0p\0=\0001\0", 8)},
        {"two and three bytes", "\xC3\xA9\xE6\x9C\x8D", std::string("\xE9\0\x0D\x67", 4)},
        {"four bytes become a surrogate pair", "\xF0\x9F\x98\x80",
         std::string("\x3D\xD8\0\xDE", 4)},
        {"nothing", "", ""},
        {"overlong", "\xC0\x80", std::nullopt},
        {"overlong of three bytes", "\xE0\x80\xAF", std::nullopt},
        {"a surrogate", "\xED\xA0\x80", std::nullopt},
        {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
        {"cut short", "a\xE6\x9C", std::nullopt},
        {"a lone continuation byte", "\x80", std::nullopt},
        {"a continuation byte missing",
         "\xE6"
         "a\x8D",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(profiletext::Utf16BytesOfUtf8(c.utf8, Encoding::Utf16LittleEndian),
                  c.littleEndian);
        // The big-endian expectation is derived rather than listed: each two-byte unit is swapped,
        // so the ASCII case becomes 0,'i',0,'p' and so on. The loop checks bigEndian first, so a
        // nullopt stays nullopt and is expected for both byte orders.
        std::optional<std::string> bigEndian = c.littleEndian;
        for (std::size_t at = 0; bigEndian && at < bigEndian->size(); at += 2)
            std::swap((*bigEndian)[at], (*bigEndian)[at + 1]);
        EXPECT_EQ(profiletext::Utf16BytesOfUtf8(c.utf8, Encoding::Utf16BigEndian), bigEndian);
    }
}

} // namespace
