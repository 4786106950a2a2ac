#pragma once

#include "platform/Shell.h"

#include <functional>
#include <string>

namespace platform {

// Opens a document with the shell's "open" verb: through the desktop's shell, so that it
// opens with the operator's rights, or, where there is none, this process's shell, owned by
// the active window. The name is resolved against the current folder at the call.
class Win32Shell : public Shell {
public:
    // Asks the desktop's shell to open a document by its full path with a verb and a way of
    // showing it; false where no desktop shell answers.
    using DesktopShell =
        std::function<bool(const std::wstring& fullPath, const wchar_t* verb, int show)>;

    Win32Shell();
    // With another desktop shell, for a test that looks at what the shell is asked.
    explicit Win32Shell(DesktopShell desktopShell);

    void OpenDocument(const std::string& document) override;

private:
    DesktopShell m_desktopShell;
};

} // namespace platform
