/*
 * Writes the pieces to a new temporary file beside the target, flushes it, gives it the target's
 * attributes and renames it over the target in one move. On any failure the temporary is closed
 * and deleted, and the error code is kept for the caller.
 */
#include "platform/ReplaceFileAtomically.h"

#include "platform/win32/Handle.h"
#include "platform/win32/WideText.h"

#include <algorithm>
#include <string>

namespace platform {
namespace {

using win32::Handle;

// WriteFile takes a DWORD count and may write less than asked, so writing goes in chunks of at
// most 1 GiB and the view advances by what was actually written.
bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr))
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// The next free temporary name beside the file; a crashed run may have left one behind.
HANDLE CreateTemporary(const std::wstring& path, std::wstring& name) {
    // Names run like "a.ini.1234-0.tmp"; CREATE_NEW fails on an existing name, and only that
    // failure moves on to the next number.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = path + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" +
               std::to_wstring(attempt) + L".tmp";
        const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

bool ReplaceFileAtomically(const std::string& utf8Path,
                           std::initializer_list<std::string_view> pieces) {
    const std::wstring path = win32::Widen(utf8Path);
    std::wstring temporary;
    Handle file(CreateTemporary(path, temporary));
    if (!file.Valid())
        return false;
    bool written = true;
    // Once one piece fails, && skips every later write.
    for (std::string_view piece : pieces)
        written = written && WriteAll(file.Get(), piece);
    written = written && ::FlushFileBuffers(file.Get()) && file.Close();
    // Carries the target's attributes, such as hidden, to the replacement; a target that does not
    // exist yet leaves the temporary's normal attributes.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (written && attributes != INVALID_FILE_ATTRIBUTES)
        written = ::SetFileAttributesW(temporary.c_str(), attributes);
    if (written && ::MoveFileExW(temporary.c_str(), path.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // Saved before the cleanup calls can overwrite it.
    const DWORD error = ::GetLastError();
    file.Close();
    ::DeleteFileW(temporary.c_str());
    ::SetLastError(error);
    return false;
}

} // namespace platform
