// The second program of the live-wait test: after the delay given, it looks at the window of
// the caption given as Windows' "not responding" rule does, then clicks the named button as
// a user would (the mouse, through SendInput).
//
//   hung_window_probe CAPTION DELAY_MS BUTTON_TEXT
//
// Exit 0 when the window answered, 1 when the system calls it hung, 2 when it did not answer
// within a second, 3 when the window or the button is not there, 4 on usage.
#include "platform/win32ui/WindowText.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct ButtonSearch {
    const wchar_t* text;
    HWND found;
};

BOOL CALLBACK MatchButton(HWND child, LPARAM search) {
    auto& wanted = *reinterpret_cast<ButtonSearch*>(search);
    if (platform::win32::WindowText(child) != wanted.text)
        return TRUE;
    wanted.found = child;
    return FALSE;
}

void Click(HWND button) {
    RECT place{};
    ::GetWindowRect(button, &place);
    ::SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    INPUT presses[2] = {};
    presses[0].type = presses[1].type = INPUT_MOUSE;
    presses[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    presses[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, presses, sizeof(INPUT));
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4)
        return 4;
    ::Sleep(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)));
    HWND window = ::FindWindowW(nullptr, argv[1]);
    ButtonSearch search{argv[3], nullptr};
    if (window != nullptr)
        ::EnumChildWindows(window, &MatchButton, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) {
        std::puts("no such window or button");
        return 3;
    }
    if (::IsHungAppWindow(window)) {
        std::puts("the window is hung");
        return 1;
    }
    DWORD_PTR answer = 0;
    if (::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer) == 0) {
        std::puts("the window did not answer within 1 s");
        return 2;
    }
    Click(search.found);
    return 0;
}
