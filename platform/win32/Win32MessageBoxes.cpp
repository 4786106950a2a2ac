/*
 * Shows modal OK boxes titled with the application's title and owned by the thread's active
 * window; errors get the error icon.
 */
#include "platform/win32/Win32MessageBoxes.h"

#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform {
namespace {

// An icon of 0 shows the box with no icon.
void ShowBox(const std::string& title, const std::string& text, UINT icon) {
    ::MessageBoxW(::GetActiveWindow(), win32::Widen(text).c_str(), win32::Widen(title).c_str(),
                  MB_OK | icon);
}

} // namespace

void Win32MessageBoxes::ShowMessage(const std::string& text) {
    ShowBox(m_application.Title(), text, 0);
}

void Win32MessageBoxes::ShowError(const std::string& text) {
    ShowBox(m_application.Title(), text, MB_ICONERROR);
}

} // namespace platform
