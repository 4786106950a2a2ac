#pragma once

#include <windows.h>

#include <optional>

// What a screen reader is told beyond the system's own account of a window (its standard
// client object: the text as its name, its place and states).
namespace platform::win32 {

// For WM_GETOBJECT on a static control that is a link: the role of a link, focusable and
// linked, whose default action clicks it. Nothing for any other object, or when the system
// cannot make its own account: the static's own answer stands.
std::optional<LRESULT> AnswerLinkObject(HWND label, WPARAM wParam, LPARAM lParam);

// For WM_GETOBJECT on the form's window: its own account, busy while MarkBusy says so.
std::optional<LRESULT> AnswerWindowObject(HWND window, WPARAM wParam, LPARAM lParam);

// Marks the window busy, or no longer busy, and tells screen readers of the change.
void MarkBusy(HWND window, bool busy);

} // namespace platform::win32
