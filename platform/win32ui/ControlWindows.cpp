#include "platform/win32ui/ControlWindows.h"

#include "platform/rules/DpiScale.h"
#include "platform/rules/ViewRules.h"
#include "platform/win32/WideText.h"
#include "platform/win32ui/CallFailed.h"
#include "platform/win32ui/LinkWindow.h"
#include "platform/win32ui/Win32Art.h"
#include "platform/win32ui/Win32Look.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <map>

namespace platform::win32 {
namespace {

struct ClassAndStyle {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

ClassAndStyle ClassFor(const ControlDescription& description) {
    const DWORD tabStop = description.tabOrder >= 0 || IsLink(description) ? WS_TABSTOP : 0;
    switch (description.kind) {
    case ControlKind::Label:
        // SS_LEFT wraps words; a label without word wrap keeps its lines whole.
        return {WC_STATICW,
                static_cast<DWORD>((description.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP) |
                                   SS_NOTIFY | SS_NOPREFIX | tabStop),
                0};
    case ControlKind::GroupBox:
        return {WC_BUTTONW, BS_GROUPBOX | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT};
    case ControlKind::Edit:
        return {
            WC_EDITW,
            static_cast<DWORD>(ES_AUTOHSCROLL | tabStop | (description.readOnly ? ES_READONLY : 0)),
            WS_EX_CLIENTEDGE};
    case ControlKind::BitBtn:
        return {WC_BUTTONW, BS_OWNERDRAW | tabStop, 0};
    case ControlKind::Component:
        break;
    }
    return {nullptr, 0, 0};
}

// Messages a group box's children send to their parent belong to the window.
LRESULT CALLBACK ForwardToWindow(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR window) {
    switch (message) {
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        return ::SendMessageW(reinterpret_cast<HWND>(window), message, wParam, lParam);
    case WM_ERASEBKGND: {
        // A group box paints only its frame; as a parent it must fill the space it clips.
        RECT area;
        ::GetClientRect(box, &area);
        ::FillRect(reinterpret_cast<HDC>(wParam), &area, ::GetSysColorBrush(COLOR_BTNFACE));
        return TRUE;
    }
    default:
        return ::DefSubclassProc(box, message, wParam, lParam);
    }
}

} // namespace

ControlView CreateControlWindow(Control& control, const Font& font, HWND parent, HWND formWindow,
                                int id, int dpi, int glyphSize) {
    const ControlDescription& description = control.Description();
    const auto [className, style, exStyle] = ClassFor(description);
    // Born in the control's state: each later change would cost a round trip to the server
    // under Wine, for every control, before the window shows.
    const DWORD state =
        (control.Visible() ? WS_VISIBLE : 0) | (control.Enabled() ? 0 : WS_DISABLED);
    // Windows places a group box's children from the box's own top-left corner, title
    // included, which is how the description gives them.
    const PixelRect place = ScaledRect(description, dpi);
    HWND window = ::CreateWindowExW(
        exStyle, className, Widen(DisplayText(control.Caption(), "\r\n")).c_str(),
        WS_CHILD | style | state, place.left, place.top, place.width, place.height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr)
        ThrowCallFailed("CreateWindowExW");
    if (description.kind == ControlKind::GroupBox) {
        if (!::SetWindowSubclass(window, &ForwardToWindow, 0,
                                 reinterpret_cast<DWORD_PTR>(formWindow)))
            ThrowCallFailed("SetWindowSubclass");
        // A themed group box ignores the title colour it is given. A blank, not an empty
        // string, as Windows documents it: Wine keeps theming a box given empty names.
        ::SetWindowTheme(window, L" ", L" ");
    }
    if (IsLink(description))
        MakeKeyboardLink(window);
    OwnedFont shownFont = CreateDescribedFont(font, dpi);
    if (shownFont == nullptr)
        ThrowCallFailed("CreateFontW");
    ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(shownFont.get()), FALSE);
    return {&control, window, std::move(shownFont), LoadGlyph(description.glyph, glyphSize)};
}

// Windows moves the focus through siblings in their z-order, entering a group box where it
// stands, and puts each new child window below its siblings: windows made in this order
// stand in the tab sequence at once, and none need be moved again, which under Wine would
// cost a round trip to its server for each before the window shows.
std::vector<Control*> CreationOrder(const std::vector<Control*>& controls) {
    std::map<const ControlDescription*, Control*> controlOf;
    for (Control* control : controls)
        controlOf[&control->Description()] = control;
    std::vector<Control*> order;
    for (const ControlDescription* description : TabSequence(controls)) {
        order.push_back(controlOf.at(description));
        controlOf.erase(description);
    }
    for (Control* control : controls)
        if (controlOf.contains(&control->Description()))
            order.push_back(control);
    return order;
}

} // namespace platform::win32
