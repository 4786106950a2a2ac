#pragma once

#include <string>

namespace platform::win32 {

// Asks the shell of the operator's desktop to open a document by its full path, so that
// whatever opens it runs with the operator's rights even when this program was started as
// administrator. False, with nothing done, where no desktop shell answers (a headless
// system, or a shell that offers no folder view); the opening's own result is not examined.
bool OpenThroughDesktopShell(const std::wstring& fullPath, const wchar_t* verb, int show);

} // namespace platform::win32
