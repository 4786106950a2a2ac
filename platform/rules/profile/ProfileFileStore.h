#pragma once

#include "platform/ProfileStore.h"
#include "platform/rules/Messages.h"
#include "platform/rules/profile/ProfileEncoding.h"
#include "platform/rules/profile/ProfileText.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The profile operations as edits of the file's bytes: names and value converted to the
// file's encoding (UTF-16 in the byte order of its mark, otherwise code page 936 by the
// host's converter), the edit made by the shared profile-text rules, and the file replaced
// whole at once (ReplaceFileAtomically). A file that exists but may not be replaced, or is
// no regular file, fails every operation; so does a change that would create one where the
// host may not. Raises Exception for a name or value that the file's encoding cannot hold or
// that spans lines.
class ProfileFileStore : public ProfileStore {
public:
    // UTF-8 to code page 936 and back; nothing for text it cannot hold.
    using Converter = std::optional<std::string> (*)(std::string_view text);

    ProfileFileStore(Converter toCodePage936, Converter fromCodePage936)
        : m_toCodePage936(toCodePage936), m_fromCodePage936(fromCodePage936) {}

    bool DeleteKey(const std::string& file, const std::string& section,
                   const std::string& key) final;
    bool EraseSection(const std::string& file, const std::string& section) final;
    bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value) final;
    std::optional<std::string> ReadString(const std::string& file, const std::string& section,
                                          const std::string& key) final;

protected:
    // The host's path of the named file; nothing where the host has no such place.
    virtual std::optional<std::string> HostPath(const std::string& file) const = 0;
    // Whether the host lets the file at the path be replaced, or created when it is missing,
    // as Windows would: a read-only file may not.
    virtual bool MayReplace(const std::string& path) const = 0;

private:
    using Edit = std::function<std::optional<profiletext::Splice>(std::string_view bytes)>;

    // Reads the named file (missing: empty), edits its bytes and replaces it whole when they
    // change; false, with the file as it was, when it cannot be read or written.
    bool Apply(const std::string& file, const Edit& edit) const;
    std::string FileText(const std::string& text, messages::ProfilePart part,
                         const std::string& file, profiletext::Encoding encoding) const;

    Converter m_toCodePage936;
    Converter m_fromCodePage936;
};

} // namespace platform
