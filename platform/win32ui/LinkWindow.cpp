/*
 * Subclasses a static control into a keyboard link. Its paint handler draws the focus rectangle
 * round the text after the default painting while the label has the focus, and every focus change
 * invalidates the label so that rectangle comes or goes. Accessibility queries are answered as a
 * link before the default handling sees them.
 */
#include "platform/win32ui/LinkWindow.h"

#include "platform/win32accessibility/AccessibleObjects.h"
#include "platform/win32ui/CallFailed.h"
#include "platform/win32ui/GdiObject.h"
#include "platform/win32ui/WindowText.h"

#include <commctrl.h>

#include <string>

namespace platform::win32 {
namespace {

// The rectangle goes round the text, as on a link of the system's own, not the whole label.
void DrawFocusAroundText(HWND label) {
    const WindowDc owned(label);
    const HDC dc = owned.Get();
    // Without a device context the rectangle is skipped; the text itself is still painted.
    if (dc == nullptr)
        return;
    // The label's own font has to be selected for DT_CALCRECT to measure the text as it is shown.
    const SelectedObject font(dc, reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0)));
    const std::wstring text = WindowText(label);
    RECT area;
    ::GetClientRect(label, &area);
    // DT_CALCRECT shrinks the copy to the one-line text from the top-left, and the clip keeps a
    // long caption's rectangle inside the label.
    RECT textArea = area;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textArea,
                DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    ::IntersectRect(&textArea, &textArea, &area);
    ::DrawFocusRect(dc, &textArea);
}

LRESULT CALLBACK KeyboardLink(HWND label, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR) {
    switch (message) {
    case WM_PAINT: {
        // Default painting comes first so the text does not paint over the rectangle.
        const LRESULT result = ::DefSubclassProc(label, message, wParam, lParam);
        if (::GetFocus() == label)
            DrawFocusAroundText(label);
        return result;
    }
    case WM_GETOBJECT:
        if (const auto answer = AnswerLinkObject(label, wParam, lParam))
            return *answer;
        return ::DefSubclassProc(label, message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        ::InvalidateRect(label, nullptr, TRUE);
        return ::DefSubclassProc(label, message, wParam, lParam);
    default:
        return ::DefSubclassProc(label, message, wParam, lParam);
    }
}

} // namespace

void MakeKeyboardLink(HWND label) {
    if (!::SetWindowSubclass(label, &KeyboardLink, 0, 0))
        ThrowCallFailed("SetWindowSubclass");
}

} // namespace platform::win32
