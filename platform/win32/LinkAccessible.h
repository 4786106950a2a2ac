#pragma once

#include <windows.h>

namespace platform::win32 {

// What a screen reader is told of a static control that is a link: the system's own account
// of it (its text as its name, its place and states), but the role of a link, focusable and
// linked, whose default action clicks it. Answers WM_GETOBJECT for the label's client object;
// for any other object, or when the system cannot make its own account, what the static
// itself answers.
LRESULT AnswerLinkObject(HWND label, WPARAM wParam, LPARAM lParam);

} // namespace platform::win32
