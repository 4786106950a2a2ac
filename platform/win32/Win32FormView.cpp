#include "platform/win32/Win32FormView.h"

#include "platform/DpiScale.h"
#include "platform/ViewRules.h"
#include "platform/win32/CallFailed.h"
#include "platform/win32/TaskbarProgress.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Art.h"
#include "platform/win32/Win32Look.h"
#include "platform/win32/WindowDpi.h"
#include "platform/win32/WindowText.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

namespace platform::win32 {
namespace {

constexpr wchar_t windowClass[] = L"LauncherForm";
constexpr int firstControlId = 100;
// Sizes at 96 dpi.
constexpr int glyphSpacing = 4;
constexpr int focusInset = 4;
// How often the taskbar button's progress moves during a wait.
constexpr std::chrono::milliseconds progressStep{250};

std::wstring Shown(const std::string& caption) {
    return Widen(DisplayText(caption, "\r\n"));
}

struct ClassAndStyle {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

ClassAndStyle ClassFor(const ControlDescription& description) {
    const DWORD tabStop = description.tabOrder >= 0 ? WS_TABSTOP : 0;
    switch (description.kind) {
    case ControlKind::Label:
        // SS_LEFT wraps words; a label without word wrap keeps its lines whole.
        return {WC_STATICW,
                static_cast<DWORD>((description.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP) |
                                   SS_NOTIFY | SS_NOPREFIX),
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

// What the window takes no part of during a wait: keys, which still reach the focused control
// of a disabled window, and the mouse.
bool IsInput(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

} // namespace

Win32FormView::Win32FormView(Form& form) : m_form(form) {
    // Once per process; a failed registration is tried again by the next window.
    static const bool registered = [] {
        WNDCLASSEXW windowClassInfo{};
        windowClassInfo.hInstance = ::GetModuleHandleW(nullptr);
        windowClassInfo.hIcon = LoadProgramIcon(SM_CXICON);
        windowClassInfo.hIconSm = LoadProgramIcon(SM_CXSMICON);
        windowClassInfo.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClassInfo.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
        windowClassInfo.lpszClassName = windowClass;
        Register(windowClassInfo);
        return true;
    }();
    (void)registered;
    const FormDescription& description = form.Description();
    // A fixed single border; only the minimise box, no system menu, no maximise box.
    const DWORD style =
        WS_CAPTION | WS_CLIPCHILDREN | (description.minimizeOnly ? WS_MINIMIZEBOX : WS_SYSMENU);
    Create(WS_EX_CONTROLPARENT, windowClass, Widen(description.caption).c_str(), style,
           description.left, description.top);
    // The density is the monitor's the window lies on, known once the window exists; it is
    // still hidden, so placing it again costs no painting.
    m_dpi = DpiOf(Window());
    m_glyphSize = GlyphSizeFor(glyphSize, m_dpi, glyphSizes);
    const SIZE frame = FrameSize();
    ::SetWindowPos(Window(), nullptr, ScaleToDpi(description.left, m_dpi),
                   ScaleToDpi(description.top, m_dpi), frame.cx, frame.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    m_yellowBrush.reset(::CreateSolidBrush(ToColorRef(Color::Yellow)));
    if (m_yellowBrush == nullptr)
        ThrowCallFailed("CreateSolidBrush");

    for (Control* control : form.Controls())
        if (control->Description().kind != ControlKind::Component)
            CreateControl(*control);
    SetTabOrder();
    form.SetObserver(this);
}

Win32FormView::~Win32FormView() {
    m_form.SetObserver(nullptr);
    if (Window() != nullptr)
        ::DestroyWindow(Window());
}

void Win32FormView::CreateControl(Control& control) {
    const ControlDescription& description = control.Description();
    const auto [className, style, exStyle] = ClassFor(description);
    const int id = firstControlId + static_cast<int>(m_views.size());
    // Born in the control's state: each later change would cost a round trip to the server
    // under Wine, for every control, before the window shows.
    const DWORD state =
        (control.Visible() ? WS_VISIBLE : 0) | (control.Enabled() ? 0 : WS_DISABLED);
    // Windows places a group box's children from the box's own top-left corner, title
    // included, which is how the description gives them.
    const PixelRect place = ScaledRect(description, m_dpi);
    HWND window = ::CreateWindowExW(
        exStyle, className, Shown(control.Caption()).c_str(), WS_CHILD | style | state, place.left,
        place.top, place.width, place.height, ParentOf(description),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr)
        ThrowCallFailed("CreateWindowExW");
    if (description.kind == ControlKind::GroupBox) {
        if (!::SetWindowSubclass(window, &ForwardToWindow, 0,
                                 reinterpret_cast<DWORD_PTR>(Window())))
            ThrowCallFailed("SetWindowSubclass");
        // A themed group box ignores the title colour it is given.
        ::SetWindowTheme(window, L"", L"");
    }
    OwnedFont font = CreateDescribedFont(EffectiveFont(m_form, description), m_dpi);
    if (font == nullptr)
        ThrowCallFailed("CreateFontW");
    ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    m_views.push_back(
        {&control, window, std::move(font), LoadGlyph(description.glyph, m_glyphSize)});
}

// The window moved to a monitor of another density: every control, font and glyph again. Run
// by the window procedure, which must not throw: a font the system cannot make now leaves
// the control its font of the old density.
void Win32FormView::ApplyDpi(int dpi) {
    m_dpi = dpi;
    m_glyphSize = GlyphSizeFor(glyphSize, dpi, glyphSizes);
    for (View& view : m_views) {
        const ControlDescription& description = view.control->Description();
        const PixelRect place = ScaledRect(description, dpi);
        ::SetWindowPos(view.window, nullptr, place.left, place.top, place.width, place.height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        if (OwnedFont font = CreateDescribedFont(EffectiveFont(m_form, description), dpi)) {
            ::SendMessageW(view.window, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
            view.font = std::move(font);
        }
        if (view.glyph != nullptr)
            view.glyph = LoadGlyph(description.glyph, m_glyphSize);
    }
}

SIZE Win32FormView::FrameSize() const {
    const FormDescription& description = m_form.Description();
    return FrameSizeFor(
        {ScaleToDpi(description.clientWidth, m_dpi), ScaleToDpi(description.clientHeight, m_dpi)},
        static_cast<DWORD>(::GetWindowLongPtrW(Window(), GWL_STYLE)),
        static_cast<DWORD>(::GetWindowLongPtrW(Window(), GWL_EXSTYLE)), m_dpi);
}

HWND Win32FormView::ParentOf(const ControlDescription& description) const {
    for (const View& view : m_views)
        if (view.control->Name() == description.parent)
            return view.window;
    return Window();
}

// Windows moves the focus through siblings in their z-order, entering a group box where it
// stands: each parent's children go in the order of the tab sequence.
void Win32FormView::SetTabOrder() {
    std::map<std::string, HWND> lastOfParent;
    for (const ControlDescription* control : TabSequence(m_form.Controls())) {
        HWND window = ControlWindow(control->name);
        const auto last = lastOfParent.find(control->parent);
        ::SetWindowPos(window, last == lastOfParent.end() ? HWND_TOP : last->second, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        lastOfParent[control->parent] = window;
    }
}

HWND Win32FormView::ControlWindow(const std::string& controlName) const {
    for (const View& view : m_views)
        if (view.control->Name() == controlName)
            return view.window;
    return nullptr;
}

const Win32FormView::View* Win32FormView::ViewOf(HWND window) const {
    for (const View& view : m_views)
        if (view.window == window)
            return &view;
    return nullptr;
}

void Win32FormView::Run() {
    ::ShowWindow(Window(), SW_SHOWNORMAL);
    ::UpdateWindow(Window());
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (HandleEnter(message) || ::IsDialogMessageW(Window(), &message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void Win32FormView::Wait(unsigned milliseconds) {
    using Clock = std::chrono::steady_clock;
    const auto total = std::chrono::milliseconds(milliseconds);
    const Clock::time_point start = Clock::now();
    m_waiting = true;
    RefreshCursor(); // while the window is enabled: the system finds no disabled window
    // Disabled, as the owner of a modal box is: the system gives it no input, and another
    // program can tell that it is busy.
    HWND focus = ::GetFocus();
    ::EnableWindow(Window(), FALSE);
    {
        TaskbarProgress progress(Window());
        for (auto elapsed = Clock::now() - start; elapsed < total; elapsed = Clock::now() - start) {
            progress.Show(static_cast<ULONGLONG>(elapsed / std::chrono::milliseconds(1)),
                          milliseconds);
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(total - elapsed);
            ::MsgWaitForMultipleObjectsEx(0, nullptr,
                                          static_cast<DWORD>(std::min(left, progressStep).count()),
                                          QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            MSG message;
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT) {
                    // Not ours to take: the message loop ends with it once the wait is over.
                    ::PostQuitMessage(static_cast<int>(message.wParam));
                    std::this_thread::sleep_until(start + total);
                    break;
                }
                if (IsInput(message.message))
                    continue;
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
        }
    }
    ::EnableWindow(Window(), TRUE);
    if (focus != nullptr)
        ::SetFocus(focus);
    m_waiting = false;
    RefreshCursor();
}

// Has the window under the mouse choose its cursor again, as a move of the mouse would.
void Win32FormView::RefreshCursor() {
    POINT point{};
    if (!::GetCursorPos(&point))
        return;
    HWND under = ::WindowFromPoint(point);
    if (under == Window() || ::IsChild(Window(), under))
        ::SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

// Enter clicks the focused button, and otherwise the default button while it is enabled.
bool Win32FormView::HandleEnter(const MSG& message) {
    const bool ours = message.hwnd == Window() || ::IsChild(Window(), message.hwnd);
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN || !ours)
        return false;
    const View* focused = ViewOf(message.hwnd);
    if (focused != nullptr && focused->control->Description().kind == ControlKind::BitBtn) {
        m_form.Click(focused->control->Name());
        return true;
    }
    for (const View& view : m_views)
        if (view.control->Description().isDefault && view.control->Enabled())
            m_form.Click(view.control->Name());
    return true;
}

LRESULT Win32FormView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        const View* view = ViewOf(reinterpret_cast<HWND>(lParam));
        const WORD code = HIWORD(wParam);
        if (view == nullptr)
            return 0;
        // A click sent during a wait, by another program, say, is dropped like the mouse's.
        if ((code == BN_CLICKED || code == STN_CLICKED) && !m_waiting)
            m_form.Click(view->control->Name());
        else if (code == EN_CHANGE)
            view->control->SetCaption(Narrow(WindowText(view->window)));
        return 0;
    }
    case WM_DRAWITEM:
        DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        return ControlColors(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETCURSOR: {
        if (m_waiting) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        const View* view = ViewOf(reinterpret_cast<HWND>(wParam));
        if (view != nullptr && view->control->Description().cursor == Cursor::HandPoint) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    }
    case WM_GETMINMAXINFO: {
        // The described size stands even on a screen smaller than the window.
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        const SIZE frame = FrameSize();
        limits.ptMaxTrackSize.x = std::max(limits.ptMaxTrackSize.x, frame.cx);
        limits.ptMaxTrackSize.y = std::max(limits.ptMaxTrackSize.y, frame.cy);
        return 0;
    }
    case WM_DPICHANGED: {
        ApplyDpi(LOWORD(wParam));
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        ::SetWindowPos(Window(), nullptr, suggested.left, suggested.top,
                       suggested.right - suggested.left, suggested.bottom - suggested.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        ::InvalidateRect(Window(), nullptr, TRUE);
        return 0;
    }
    case WM_CLOSE:
        // No close box: only the form's own request closes the window.
        if (!m_closeRequested)
            return 0;
        break;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(Window(), message, wParam, lParam);
}

LRESULT Win32FormView::ControlColors(HDC dc, HWND control) {
    const View* view = ViewOf(control);
    if (view == nullptr)
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    const ControlDescription& description = view->control->Description();
    ::SetTextColor(dc, ToColorRef(EffectiveFont(m_form, description).color));
    if (description.kind == ControlKind::Edit && !description.readOnly) {
        ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
    }
    const Color background = description.background.value_or(Color::BtnFace);
    ::SetBkColor(dc, ToColorRef(background));
    return reinterpret_cast<LRESULT>(
        background == Color::Yellow ? m_yellowBrush.get() : ::GetSysColorBrush(COLOR_BTNFACE));
}

// A bitmap button: the glyph and the caption side by side in the middle, both greyed when
// the button is disabled; a default button has the extra dark frame.
void Win32FormView::DrawButton(const DRAWITEMSTRUCT& item) {
    const View* view = ViewOf(item.hwndItem);
    if (view == nullptr)
        return;
    const ControlDescription& description = view->control->Description();
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    RECT frame = item.rcItem;
    ::FillRect(item.hDC, &frame, ::GetSysColorBrush(COLOR_BTNFACE));
    if (description.isDefault) {
        ::FrameRect(item.hDC, &frame, ::GetSysColorBrush(COLOR_WINDOWFRAME));
        ::InflateRect(&frame, -1, -1);
    }
    ::DrawFrameControl(item.hDC, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));

    const std::wstring text = WindowText(item.hwndItem);
    const SelectedObject font(item.hDC, view->font.get());
    SIZE textSize{};
    ::GetTextExtentPoint32W(item.hDC, text.c_str(), static_cast<int>(text.size()), &textSize);
    const int glyphWidth =
        view->glyph != nullptr ? m_glyphSize + ScaleToDpi(glyphSpacing, m_dpi) : 0;
    const int offset = pressed ? 1 : 0;
    int x = (item.rcItem.left + item.rcItem.right - glyphWidth - textSize.cx) / 2 + offset;
    const int middle = (item.rcItem.top + item.rcItem.bottom) / 2 + offset;
    const UINT state = disabled ? DSS_DISABLED : DSS_NORMAL;
    if (view->glyph != nullptr) {
        ::DrawStateW(item.hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(view->glyph.get()), 0, x,
                     middle - m_glyphSize / 2, m_glyphSize, m_glyphSize, DST_ICON | state);
        x += glyphWidth;
    }
    ::SetBkMode(item.hDC, TRANSPARENT);
    ::SetTextColor(item.hDC, ToColorRef(EffectiveFont(m_form, description).color));
    ::DrawStateW(item.hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(text.c_str()),
                 static_cast<WPARAM>(text.size()), x, middle - textSize.cy / 2, textSize.cx,
                 textSize.cy, DST_TEXT | state);
    if ((item.itemState & ODS_FOCUS) != 0) {
        RECT focus = item.rcItem;
        const int inset = ScaleToDpi(focusInset, m_dpi);
        ::InflateRect(&focus, -inset, -inset);
        ::DrawFocusRect(item.hDC, &focus);
    }
}

void Win32FormView::ControlChanged(const Control& control) {
    const View* view = nullptr;
    for (const View& candidate : m_views)
        if (candidate.control == &control)
            view = &candidate;
    if (view == nullptr)
        return;
    const std::wstring text = Shown(control.Caption());
    // Typing already put the text there; setting it again would move the caret.
    if (WindowText(view->window) != text)
        ::SetWindowTextW(view->window, text.c_str());
    ::EnableWindow(view->window, control.Enabled());
    ::ShowWindow(view->window, control.Visible() ? SW_SHOWNA : SW_HIDE);
    ::InvalidateRect(view->window, nullptr, TRUE);
}

void Win32FormView::CloseRequested() {
    m_closeRequested = true;
    ::DestroyWindow(Window());
}

} // namespace platform::win32
