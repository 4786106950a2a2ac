/*
 * Each box is captioned with the application's title, read at every call, and owned by whichever
 * window is active at that moment.
 */
#include "platform/win32ui/Win32MessageBoxes.h"

#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform {
namespace {

int ShowBox(const std::string& title, const std::string& text, UINT buttonsAndIcon) {
    return ::MessageBoxW(::GetActiveWindow(), win32::Widen(text).c_str(),
                         win32::Widen(title).c_str(), buttonsAndIcon);
}

} // namespace

void Win32MessageBoxes::ShowMessage(const std::string& text) {
    ShowBox(m_application.Title(), text, MB_OK);
}

bool Win32MessageBoxes::AskYesNo(const std::string& text) {
    // Any result other than Yes counts as no, including the 0 of a box that could not be shown.
    return ShowBox(m_application.Title(), text, MB_YESNO) == IDYES;
}

void Win32MessageBoxes::ShowError(const std::string& text) {
    ShowBox(m_application.Title(), text, MB_OK | MB_ICONERROR);
}

} // namespace platform
