/*
 * Shows a Form as a top-level window. The constructor registers the class once, creates the window
 * hidden, fits it to its monitor's density and makes a child window for each control in tab order,
 * and Run then shows it and loops over messages. HandleMessage turns control notifications into
 * the form's clicks and caption changes, colours and owner-draws the controls, rescales on a
 * density change and follows high contrast. As the form's observer until the destructor, it takes
 * ControlChanged and CloseRequested back from the form. A wait sets m_waiting, which drops clicks
 * and shows the wait cursor.
 */
#include "platform/win32ui/Win32FormView.h"

#include "platform/rules/DpiScale.h"
#include "platform/rules/ViewRules.h"
#include "platform/win32/WideText.h"
#include "platform/win32accessibility/AccessibleObjects.h"
#include "platform/win32loader/SystemDlls.h"
#include "platform/win32ui/BitmapButton.h"
#include "platform/win32ui/CallFailed.h"
#include "platform/win32ui/FormDpi.h"
#include "platform/win32ui/LiveWait.h"
#include "platform/win32ui/Win32Art.h"
#include "platform/win32ui/Win32Look.h"
#include "platform/win32ui/WindowDpi.h"
#include "platform/win32ui/WindowText.h"

#include <algorithm>
#include <utility>

namespace platform::win32 {
namespace {

constexpr wchar_t windowClass[] = L"LauncherForm";
// Ids count up from here in creation order; WM_COMMAND finds its control by window handle, not by
// id.
constexpr int firstControlId = 100;

// The same conversion CreateControlWindow applies, so ControlChanged's comparison with the window
// text can match.
std::wstring Shown(const std::string& caption) {
    return Widen(DisplayText(caption, "\r\n"));
}

} // namespace

// The query is kept for later setting changes; its first answer sets the first painting.
Win32FormView::Win32FormView(Form& form, HighContrastQuery highContrastOn)
    : m_form(form), m_highContrastOn(std::move(highContrastOn)),
      m_highContrast(m_highContrastOn()) {
    // Once per process; a failed registration is tried again by the next window.
    static const bool registered = [] {
        WNDCLASSEXW windowClassInfo{};
        windowClassInfo.hInstance = ::GetModuleHandleW(nullptr);
        windowClassInfo.hIcon = LoadProgramIcon(SM_CXICON);
        windowClassInfo.hIconSm = LoadProgramIcon(SM_CXSMICON);
        windowClassInfo.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        // A system colour brush, which the class may hold without deleting it.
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
    // Created at the described, unscaled position; the pixels are fixed once its density is known.
    Create(WS_EX_CONTROLPARENT, windowClass, Widen(description.caption).c_str(), style,
           description.left, description.top);
    // The density is the monitor's the window lies on, known once the window exists; it is
    // still hidden, so placing it again costs no painting.
    m_dpi = DpiOf(Window());
    // The frame adds to the scaled client area what the caption and borders of these styles take
    // at this density.
    const SIZE frame = FormFrameSize(Window(), description, m_dpi);
    ::SetWindowPos(Window(), nullptr, ScaleToDpi(description.left, m_dpi),
                   ScaleToDpi(description.top, m_dpi), frame.cx, frame.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // Yellow is the one background with a brush of its own; it must exist, as ControlColors hands
    // it out.
    m_yellowBrush.reset(::CreateSolidBrush(ToColorRef(Color::Yellow)));
    if (m_yellowBrush == nullptr)
        ThrowCallFailed("CreateSolidBrush");

    // CreationOrder puts each group box before its children, so ParentOf finds the box's window
    // among m_views already made.
    for (Control* control : CreationOrder(form.Controls())) {
        const ControlDescription& controlDescription = control->Description();
        // A component has no window, no view and no id.
        if (controlDescription.kind == ControlKind::Component)
            continue;
        // Ids follow m_views' size, so skipped components leave no gaps: the first window gets
        // 100, the next 101.
        const int id = firstControlId + static_cast<int>(m_views.size());
        m_views.push_back(CreateControlWindow(*control, EffectiveFont(form, controlDescription),
                                              ParentOf(controlDescription), Window(), id, m_dpi,
                                              GlyphSizeAt(m_dpi)));
    }
    // Only once every view exists does the form report changes here.
    form.SetObserver(this);
}

Win32FormView::~Win32FormView() {
    // Detached first, so the form reaches no view while or after the window is destroyed.
    m_form.SetObserver(nullptr);
    if (Window() != nullptr)
        ::DestroyWindow(Window());
}

// The window moved to a monitor of another density: every control, font and glyph again.
void Win32FormView::ApplyDpi(int dpi) {
    // m_dpi is set before rescaling, as DrawButton and WM_GETMINMAXINFO read it.
    m_dpi = dpi;
    for (ControlView& view : m_views)
        RescaleControl(view, EffectiveFont(m_form, view.control->Description()), dpi);
}

// Finds the parent by name among views already made; a parent name that matches none, as for a
// control on the form itself, gives the form's window.
HWND Win32FormView::ParentOf(const ControlDescription& description) const {
    for (const ControlView& view : m_views)
        if (view.control->Name() == description.parent)
            return view.window;
    return Window();
}

// Null for an unknown name or a component, which has no window.
HWND Win32FormView::ControlWindow(const std::string& controlName) const {
    for (const ControlView& view : m_views)
        if (view.control->Name() == controlName)
            return view.window;
    return nullptr;
}

// Null for any window not a control's, the form's own among them.
const ControlView* Win32FormView::ViewOf(HWND window) const {
    for (const ControlView& view : m_views)
        if (view.window == window)
            return &view;
    return nullptr;
}

void Win32FormView::Run() {
    ::ShowWindow(Window(), SW_SHOWNORMAL);
    ::UpdateWindow(Window());
    // Before the first message: no request of the operator's runs without them.
    PreloadSystemDlls();
    MSG message;
    // GetMessageW gives 0 for the quit WM_DESTROY posts and -1 on failure; either ends the loop.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        // HandleEnter sees the key before the dialog manager, which would otherwise take Enter
        // itself; Tab and the arrows are left to IsDialogMessageW.
        if (HandleEnter(message) || ::IsDialogMessageW(Window(), &message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void Win32FormView::Wait(unsigned milliseconds) {
    Busy([&] { WaitWithWindowAlive(Window(), milliseconds); });
}

void Win32FormView::WaitUntil(HANDLE ended) {
    Busy([&] { WaitWithWindowAlive(Window(), ended); });
}

void Win32FormView::Busy(const std::function<void()>& wait) {
    // Set before RefreshCursor, so the WM_SETCURSOR it sends already shows the wait cursor.
    m_waiting = true;
    MarkBusy(Window(), true);
    RefreshCursor(Window()); // while the window is enabled: the system finds no disabled window
    wait();
    // Cleared before the second refresh, so the cursor goes back to the control's own.
    m_waiting = false;
    MarkBusy(Window(), false);
    RefreshCursor(Window());
}

// Enter on the window or any of its controls, and Space on a link, which the dialog manager
// leaves to a static; the window whose message it is has the focus.
bool Win32FormView::HandleEnter(const MSG& message) {
    // Keys for other windows of the thread are left to them.
    const bool ours = message.hwnd == Window() || ::IsChild(Window(), message.hwnd);
    if (message.message != WM_KEYDOWN || !ours)
        return false;
    // Null when the key is on the form's own window rather than a control.
    const ControlView* focused = ViewOf(message.hwnd);
    if (message.wParam == VK_SPACE && focused != nullptr &&
        IsLink(focused->control->Description())) {
        // Once per press, not again for each repeat of a key held down.
        const bool repeat = (message.lParam & (1 << 30)) != 0;
        if (!repeat)
            m_form.Click(focused->control->Name());
        // Consumed even on a repeat, so the static gets nothing of the Space.
        return true;
    }
    if (message.wParam != VK_RETURN)
        return false;
    // EnterTarget picks the control Enter clicks from the focused one, or from none on the form
    // itself.
    if (const Control* target =
            EnterTarget(m_form.Controls(), focused != nullptr ? focused->control : nullptr))
        m_form.Click(target->Name());
    // Consumed even without a target, so no Enter reaches the dialog manager.
    return true;
}

LRESULT Win32FormView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        // lParam is the sending control's window; a command with none matches no view and is
        // dropped.
        const ControlView* view = ViewOf(reinterpret_cast<HWND>(lParam));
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
        // Only bitmap buttons are owner-drawn, so each WM_DRAWITEM is a button's; TRUE tells the
        // system it is drawn.
        DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        // The returned brush fills the control's background; ControlColors has already set the
        // text colours on dc.
        return ControlColors(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETCURSOR: {
        // While waiting, every part of the window shows the wait cursor, whatever lies under the
        // mouse.
        if (m_waiting) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        // wParam is the window under the mouse; only a control described with HandPoint gets the
        // hand, the rest go to the default handling.
        const ControlView* view = ViewOf(reinterpret_cast<HWND>(wParam));
        if (view != nullptr && view->control->Description().cursor == Cursor::HandPoint) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    }
    case WM_GETMINMAXINFO: {
        // The described size stands even on a screen smaller than the window.
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        const SIZE frame = FormFrameSize(Window(), m_form.Description(), m_dpi);
        // Only ever raised: the system's limit stands when it is the larger.
        limits.ptMaxTrackSize.x = std::max(limits.ptMaxTrackSize.x, frame.cx);
        limits.ptMaxTrackSize.y = std::max(limits.ptMaxTrackSize.y, frame.cy);
        return 0;
    }
    case WM_DPICHANGED: {
        // Rescaled first: m_dpi has to be new before the resize below sends WM_GETMINMAXINFO,
        // which sizes the frame at m_dpi.
        ApplyDpi(LOWORD(wParam));
        // The system's suggested rectangle for the new density, taken as is.
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        ::SetWindowPos(Window(), nullptr, suggested.left, suggested.top,
                       suggested.right - suggested.left, suggested.bottom - suggested.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        ::InvalidateRect(Window(), nullptr, TRUE);
        return 0;
    }
    case WM_GETOBJECT:
        // A query AnswerWindowObject has no answer for goes to DefWindowProcW.
        if (const auto answer = AnswerWindowObject(Window(), wParam, lParam))
            return *answer;
        break;
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
        // A colour change repaints even with the setting unchanged; a settings change repaints
        // only when high contrast itself turned on or off.
        FollowHighContrast(true);
        break;
    case WM_SETTINGCHANGE:
        FollowHighContrast(false);
        break;
    // Alt+F4 and the like arrive here and are dropped; CloseRequested destroys the window itself.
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

// Painted again when the setting changed, or the colours, which high contrast shows as they are.
void Win32FormView::FollowHighContrast(bool colorsChanged) {
    const bool on = m_highContrastOn();
    // The query is asked afresh each time; with the same answer and no colour change nothing is
    // painted.
    if (on == m_highContrast && !colorsChanged)
        return;
    // All children are invalidated, so each asks its colours again and every button is drawn anew.
    m_highContrast = on;
    ::RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT Win32FormView::ControlColors(HDC dc, HWND control) {
    const ControlView* view = ViewOf(control);
    // A static or edit without a view keeps the dc's colours and gets the face brush.
    if (view == nullptr)
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    const ControlDescription& description = view->control->Description();
    // In high contrast, system colours replace the described ones, and their brushes come from the
    // system, so no brush is made per message.
    if (m_highContrast) {
        const ColorPair colors = HighContrastColors(description, ::IsWindowEnabled(control));
        ::SetTextColor(dc, ::GetSysColor(SystemColorIndex(colors.text)));
        ::SetBkColor(dc, ::GetSysColor(SystemColorIndex(colors.background)));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(SystemColorIndex(colors.background)));
    }
    ::SetTextColor(dc, ToColorRef(EffectiveFont(m_form, description).color));
    // Only an editable edit gets the window colour; a read-only one is painted as a label, in its
    // background.
    if (description.kind == ControlKind::Edit && !description.readOnly) {
        ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
    }
    const Color background = description.background.value_or(Color::BtnFace);
    ::SetBkColor(dc, ToColorRef(background));
    return reinterpret_cast<LRESULT>(
        background == Color::Yellow ? m_yellowBrush.get() : ::GetSysColorBrush(COLOR_BTNFACE));
}

void Win32FormView::DrawButton(const DRAWITEMSTRUCT& item) {
    const ControlView* view = ViewOf(item.hwndItem);
    if (view == nullptr)
        return;
    const ControlDescription& description = view->control->Description();
    // In high contrast, the text colour follows ODS_DISABLED in the item; otherwise it is the
    // font's colour, and DrawBitmapButton greys a disabled caption itself.
    const COLORREF textColor =
        m_highContrast
            ? ::GetSysColor(SystemColorIndex(
                  HighContrastColors(description, (item.itemState & ODS_DISABLED) == 0).text))
            : ToColorRef(EffectiveFont(m_form, description).color);
    // m_highContrast goes in as flatDisabledText, so a disabled caption keeps its high-contrast
    // colour rather than being embossed.
    DrawBitmapButton(item, {view->font.get(), view->glyph.get(), GlyphSizeAt(m_dpi), m_dpi,
                            textColor, description.isDefault, m_highContrast});
}

void Win32FormView::ControlChanged(const Control& control) {
    const ControlView* view = nullptr;
    for (const ControlView& candidate : m_views)
        if (candidate.control == &control)
            view = &candidate;
    // A component, having no view, is passed over.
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
    // Set before DestroyWindow, whose WM_DESTROY then posts the quit that ends Run.
    m_closeRequested = true;
    ::DestroyWindow(Window());
}

} // namespace platform::win32
