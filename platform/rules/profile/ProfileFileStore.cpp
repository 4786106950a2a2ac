/*
 * Carries out profile reads and edits on whole files through the shared profile-text rules. Each
 * edit hands Apply a lambda that picks the encoding from the current bytes, converts the names and
 * value with FileText, and asks profiletext for a Splice. Apply then writes the spliced bytes in
 * one replace. An Exception from FileText leaves the lambda and Apply before anything is written.
 * ReadString reads the file itself and turns the value it finds back into UTF-8.
 */
#include "platform/rules/profile/ProfileFileStore.h"

#include "platform/RegularFile.h"
#include "platform/ReplaceFileAtomically.h"
#include "platform/rules/Exception.h"
#include "platform/rules/Messages.h"

#include <limits>

namespace platform {

bool ProfileFileStore::Apply(const std::string& file, const Edit& edit) const {
    const std::optional<std::string> path = HostPath(file);
    if (!path)
        return false;
    // No size cap: the whole file is read.
    const auto current = ReadRegularFile(*path, std::numeric_limits<std::size_t>::max());
    const auto* error = std::get_if<FileError>(&current);
    // Only a missing file goes on, as empty bytes; any other read error fails with the file
    // untouched.
    if (error != nullptr && !error->Missing())
        return false;
    // Windows refuses to write a read-only file, even for an administrator; a replace might
    // not, so the store asks first.
    const bool present = error == nullptr;
    if (present && !MayReplace(*path))
        return false;
    const std::string_view bytes =
        present ? TextOf(std::get<std::vector<std::uint8_t>>(current)) : std::string_view();
    const std::optional<profiletext::Splice> splice = edit(bytes);
    // No splice means no change, such as an absent key or an unchanged value. This counts as
    // success even for a missing file the host would not let be created.
    if (!splice)
        return true;
    // A missing file is checked only here, so a no-op never needs permission. The new content is
    // the bytes before from, the new text, and the bytes after to.
    return (present || MayReplace(*path)) &&
           ReplaceFileAtomically(
               *path, {bytes.substr(0, splice->from), splice->text, bytes.substr(splice->to)});
}

// What goes into the file, as its bytes in the file's encoding. Never a '?' in place of a
// character, and never a line break, which would cut the entry in two and smuggle in lines
// of its own.
std::string ProfileFileStore::FileText(const std::string& text, messages::ProfilePart part,
                                       const std::string& file,
                                       profiletext::Encoding encoding) const {
    // This check runs on the UTF-8 input, before any conversion.
    if (text.find_first_of("\r\n") != std::string::npos)
        throw Exception(messages::LineBreakInProfileText(part, file));
    if (encoding == profiletext::Encoding::CodePage936) {
        // nullopt from the converter means the text has a character code page 936 cannot hold.
        std::optional<std::string> bytes = m_toCodePage936(text);
        if (!bytes)
            throw Exception(messages::NotInCodePage936(part, text, file));
        return *std::move(bytes);
    }
    std::optional<std::string> bytes = profiletext::Utf16BytesOfUtf8(text, encoding);
    if (!bytes)
        throw Exception(messages::NotInUtf16(part, text, file));
    return *std::move(bytes);
}

bool ProfileFileStore::DeleteKey(const std::string& file, const std::string& section,
                                 const std::string& key) {
    return Apply(file, [&](std::string_view bytes) {
        // A missing or empty file has no mark and counts as code page 936, so a file created here
        // is written in that encoding.
        const profiletext::Encoding encoding = profiletext::EncodingOf(bytes);
        return profiletext::DeleteKey(
            bytes, FileText(section, messages::ProfilePart::Section, file, encoding),
            FileText(key, messages::ProfilePart::Key, file, encoding));
    });
}

bool ProfileFileStore::EraseSection(const std::string& file, const std::string& section) {
    return Apply(file, [&](std::string_view bytes) {
        const profiletext::Encoding encoding = profiletext::EncodingOf(bytes);
        return profiletext::EraseSection(
            bytes, FileText(section, messages::ProfilePart::Section, file, encoding));
    });
}

bool ProfileFileStore::WriteString(const std::string& file, const std::string& section,
                                   const std::string& key, const std::string& value) {
    return Apply(file, [&](std::string_view bytes) {
        const profiletext::Encoding encoding = profiletext::EncodingOf(bytes);
        return profiletext::WriteString(
            bytes, FileText(section, messages::ProfilePart::Section, file, encoding),
            FileText(key, messages::ProfilePart::Key, file, encoding),
            FileText(value, messages::ProfilePart::Value, file, encoding));
    });
}

std::optional<std::string> ProfileFileStore::ReadString(const std::string& file,
                                                        const std::string& section,
                                                        const std::string& key) {
    const std::optional<std::string> path = HostPath(file);
    if (!path)
        return std::nullopt;
    const auto content = ReadRegularFile(*path, std::numeric_limits<std::size_t>::max());
    const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&content);
    if (bytes == nullptr)
        return std::nullopt;
    const std::string_view text = TextOf(*bytes);
    // The section and key are converted to the file's encoding, so they are compared as stored
    // characters.
    const profiletext::Encoding encoding = profiletext::EncodingOf(text);
    const std::optional<std::string> value = profiletext::ReadString(
        text, FileText(section, messages::ProfilePart::Section, file, encoding),
        FileText(key, messages::ProfilePart::Key, file, encoding));
    if (!value)
        return std::nullopt;
    // A value the converter cannot take back, or one holding a lone surrogate, reads as not found.
    return encoding == profiletext::Encoding::CodePage936
               ? m_fromCodePage936(*value)
               : profiletext::Utf8OfUtf16Bytes(*value, encoding);
}

} // namespace platform
