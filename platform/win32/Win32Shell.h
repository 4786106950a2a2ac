#pragma once

#include "platform/Shell.h"

namespace platform {

// Opens a document with the shell's "open" verb: through the desktop's shell, so that it
// opens with the operator's rights, or, where there is none, this process's shell, owned by
// the active window. The name is resolved against the current folder at the call.
class Win32Shell : public Shell {
public:
    void OpenDocument(const std::string& document) override;
};

} // namespace platform
