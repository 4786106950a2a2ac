#include "platform/win32ui/WindowDpi.h"

#include "platform/win32loader/SystemDlls.h"
#include "platform/win32ui/GdiObject.h"

namespace platform::win32 {
namespace {

// Looked up rather than imported, so that Windows 7 and 8.1, which lack them, still start.
// user32 is delay-loaded: it is loaded here if no call has loaded it yet.
template <typename Function> Function* User32Function(const char* name) {
    const HMODULE user32 = LoadSystemDll(L"user32.dll");
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(::GetProcAddress(user32, name)));
}

int SystemDpi() {
    const WindowDc screen(nullptr);
    return ::GetDeviceCaps(screen.Get(), LOGPIXELSY);
}

} // namespace

int DpiOf(HWND window) {
    using GetDpiForWindowFunction = UINT WINAPI(HWND);
    static auto* const getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    const UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
    return dpi != 0 ? static_cast<int>(dpi) : SystemDpi();
}

SIZE FrameSizeFor(SIZE client, DWORD style, DWORD exStyle, int dpi) {
    using AdjustForDpiFunction = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);
    static auto* const adjustForDpi =
        User32Function<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, client.cx, client.cy};
    if (adjustForDpi != nullptr)
        adjustForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi));
    else
        ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

} // namespace platform::win32
