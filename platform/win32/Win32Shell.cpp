#include "platform/win32/Win32Shell.h"

#include "platform/win32/DesktopShell.h"
#include "platform/win32/WideText.h"
#include "platform/win32loader/FullPath.h"
#include "platform/win32loader/SystemDlls.h"

#include <windows.h>

#include <shellapi.h>

#include <utility>

namespace platform {

Win32Shell::Win32Shell() : m_desktopShell(win32::OpenThroughDesktopShell) {}

Win32Shell::Win32Shell(DesktopShell desktopShell) : m_desktopShell(std::move(desktopShell)) {}

void Win32Shell::OpenDocument(const std::string& document) {
    const std::wstring name = win32::Widen(document);
    // The desktop's shell resolves names against its own folder: it gets the one this
    // process's current folder gives, now, as a relative name would be resolved here.
    if (m_desktopShell(win32::FullPath(name), L"open", SW_SHOWNORMAL))
        return;
    // No desktop shell to ask: this process's shell opens it, with this process's rights.
    // Loaded on the first click rather than with the program: under Wine, the shell and the
    // libraries it brings delay every start, for a call only the help link makes.
    static const auto shellExecute = []() -> decltype(&::ShellExecuteW) {
        HMODULE shell = win32::LoadSystemDll(L"shell32.dll");
        if (shell == nullptr)
            return nullptr;
        return reinterpret_cast<decltype(&::ShellExecuteW)>(
            reinterpret_cast<void*>(::GetProcAddress(shell, "ShellExecuteW")));
    }();
    if (shellExecute != nullptr)
        shellExecute(::GetActiveWindow(), L"open", name.c_str(), L"", L"", SW_SHOWNORMAL);
}

} // namespace platform
