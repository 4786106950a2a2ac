/*
 * Drives the launcher's window with real mouse input. Walker starts launcher.exe and, on every
 * call rather than from a cache, finds its main window by title and its boxes by dialog class
 * among the process's visible top-level windows. It clicks buttons, waits for each handler to
 * settle, answers every box with OK and records what it saw in a StepSeen. WalkWholeSetup runs
 * Start, the planned steps in order, then Exit. The first failure stops the walk, and m_why holds
 * its reason. SaveScreen writes screenshots as 24-bit BMP files.
 */
#include "tests/support/windows/Walker.h"

#include "platform/win32ui/GdiObject.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>
#include <type_traits>

namespace walk {

namespace {

using Clock = std::chrono::steady_clock;

// A memory DC from CreateCompatibleDC is freed with DeleteDC, hence this deleter for unique_ptr.
struct MemoryDcDeleter {
    void operator()(HDC dc) const { ::DeleteDC(dc); }
};

// The system's class name for standard dialog boxes, message boxes among them.
constexpr const wchar_t* dialogClass = L"#32770";

std::wstring ClassOf(HWND window) {
    // Names longer than 63 characters are cut, and a failed call leaves the name empty.
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

// The system's copy of the text, read without a message: a busy window's thread still
// answers.
std::wstring TextOf(HWND window) {
    // Up to 1023 characters are read, then the string is cut to the length returned, which is 0 on
    // failure.
    std::wstring text(1024, L'\0');
    text.resize(static_cast<std::size_t>(
        ::InternalGetWindowText(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

Point Centre(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    // Screen coordinates, the same ones ClickAt passes to SetCursorPos.
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

DWORD ProcessOf(HWND window) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    return process;
}

// Filled by CollectTopLevel with one process's visible top-level windows. Dialogs are sorted out
// by class, main windows by exact title.
struct TopLevel {
    DWORD process;
    std::wstring title;
    std::vector<HWND> mains;
    std::vector<HWND> dialogs;
};

// Named functions, not lambdas: a callback of the system is stdcall on 32-bit x86.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM data) {
    auto* found = reinterpret_cast<TopLevel*>(data);
    // Returning TRUE keeps the enumeration going past skipped windows.
    if (!::IsWindowVisible(window) || ProcessOf(window) != found->process)
        return TRUE;
    // A dialog-class window counts as a box even when its title equals the main window's.
    if (ClassOf(window) == dialogClass)
        found->dialogs.push_back(window);
    else if (TextOf(window) == found->title)
        found->mains.push_back(window);
    return TRUE;
}

TopLevel WindowsOf(DWORD process) {
    TopLevel found{process, Widen(title), {}, {}};
    // Id 0, as End leaves it, enumerates nothing, so both lists stay empty.
    if (process != 0)
        ::EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&found));
    return found;
}

BOOL CALLBACK AddChild(HWND child, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
    return TRUE;
}

// EnumChildWindows also lists nested descendants, so controls inside child windows are found too.
std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    ::EnumChildWindows(parent, AddChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

bool IsPushButton(HWND window) {
    if (ClassOf(window) != L"Button")
        return false;
    // Any type not excluded counts, so default, tri-state and owner-drawn buttons are push buttons
    // here too.
    const auto type = ::GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
    return type != BS_GROUPBOX && type != BS_CHECKBOX && type != BS_AUTOCHECKBOX &&
           type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON;
}

// A box without an icon keeps an empty icon control.
bool HasIcon(HWND control) {
    DWORD_PTR icon = 0;
    // The 5 s timeout keeps a hung box from stalling the walk; a timeout or failure counts as no
    // icon.
    return ::SendMessageTimeoutW(control, STM_GETICON, 0, 0, SMTO_NORMAL, 5000, &icon) && icon != 0;
}

Box ReadBox(HWND window) {
    Box box;
    box.window = window;
    std::wstring text;
    // The text is the first visible non-icon static in enumeration order. Any visible icon control
    // that holds an icon marks the box as an error.
    for (HWND child : Children(window)) {
        if (ClassOf(child) != L"Static" || !::IsWindowVisible(child))
            continue;
        if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            box.error = box.error || HasIcon(child);
        else if (text.empty())
            text = TextOf(child);
    }
    // ok stays empty when the box has no IDOK control, which AnswerBoxes treats as a failure.
    if (HWND ok = ::GetDlgItem(window, IDOK))
        box.ok = Centre(ok);
    box.caption = OneLine(TextOf(window));
    box.text = OneLine(text);
    return box;
}

bool SetDefaultValue(const std::wstring& key, const std::wstring& value) {
    // Sets a key's unnamed default value, creating the key when needed. The size counts the
    // terminating null, as REG_SZ expects.
    return ::RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, value.c_str(),
                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) ==
           ERROR_SUCCESS;
}

long long Seconds(std::chrono::milliseconds time) {
    // Truncates, so 1999 ms gives 1.
    return std::chrono::duration_cast<std::chrono::seconds>(time).count();
}

} // namespace

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty string; OpenHelp's polling relies on this until
    // its copy appears.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HasAnything(const std::filesystem::path& folder) {
    std::error_code error;
    // Any error, such as a missing folder, yields the end iterator and so false.
    return std::filesystem::directory_iterator(folder, error) !=
           std::filesystem::directory_iterator();
}

std::string OneLine(std::wstring_view text) {
    std::string line;
    for (const char c : Narrow(text)) {
        // CR and LF become the two-character escapes, so text over several lines fits one log
        // line.
        if (c == '\r')
            line += "\\r";
        else if (c == '\n')
            line += "\\n";
        else
            line += c;
    }
    return line;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
               std::chrono::milliseconds poll) {
    const auto end = Clock::now() + limit;
    // The condition is checked before the deadline, so it runs at least once even with a zero
    // limit. A wait can overrun the limit by up to one poll plus the condition's own time.
    for (;;) {
        if (condition())
            return true;
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(poll);
    }
}

const Box* StepSeen::FirstError() const {
    // The first error box in the order seen, or null when none was an error.
    for (const Box& box : boxes)
        if (box.error)
            return &box;
    return nullptr;
}

void ClickAt(Point point) {
    ::SetCursorPos(point.x, point.y);
    // Mouse input without a move flag acts at the current cursor, so the cursor is moved first.
    // The click reaches whatever window lies at that point.
    INPUT presses[2] = {};
    presses[0].type = presses[1].type = INPUT_MOUSE;
    presses[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    presses[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, presses, sizeof(INPUT));
}

Walker::Walker(std::ostream& out, std::wstring shots) : m_out(out), m_shots(std::move(shots)) {}

Walker::~Walker() {
    // A zero-timeout wait gives WAIT_TIMEOUT only while the launcher runs, so one that already
    // ended is not terminated.
    if (m_process.Valid() && ::WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT)
        ::TerminateProcess(m_process.Get(), 1);
    End();
}

void Walker::End() {
    // With the id zeroed, Window, Buttons and Boxes find nothing until the next Start.
    m_process.Close();
    m_processId = 0;
}

bool Walker::Cannot(std::string why) {
    m_why = std::move(why);
    m_out << m_why << '\n' << std::flush;
    // Always false, so callers can return Cannot(...) directly; the reason is kept for Why and
    // printed at once.
    return false;
}

bool Walker::Start(const std::wstring& folder, std::chrono::milliseconds limit) {
    const std::wstring program = folder + L"\\launcher.exe";
    // Quoted so that a folder with spaces stays one argument.
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.c_str(), &startup, &started))
        return Cannot("the launcher did not start: error " + std::to_string(::GetLastError()));
    const platform::win32::Handle thread(started.hThread);
    // The previous launcher's handle is dropped only after this start succeeded; a failed start
    // leaves it in place.
    End();
    m_process = platform::win32::Handle(started.hProcess);
    m_processId = started.dwProcessId;
    // Its buttons are there and its thread answers: past the window's first paint.
    const bool shown = WaitUntil(
        [&] {
            HWND window = Window();
            DWORD_PTR result = 0;
            // WM_NULL with a timeout succeeds only once the window's thread runs its message loop.
            return window != nullptr && !Buttons().empty() &&
                   ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
        },
        limit);
    if (!shown)
        return Cannot("the launcher's window did not appear");
    m_out << "   buttons: " << ButtonStates() << '\n' << std::flush;
    return true;
}

HWND Walker::Window() const {
    const TopLevel found = WindowsOf(m_processId);
    // The first main window in EnumWindows order, which goes from the top of the Z order down.
    return found.mains.empty() ? nullptr : found.mains.front();
}

std::vector<Button> Walker::Buttons() const {
    std::vector<Button> buttons;
    if (HWND window = Window())
        for (HWND child : Children(window))
            if (IsPushButton(child))
                buttons.push_back(
                    {OneLine(TextOf(child)), ::IsWindowEnabled(child) != FALSE, Centre(child)});
    return buttons;
}

std::string Walker::ButtonStates() const {
    std::string line;
    for (const Button& button : Buttons())
        line += (line.empty() ? "" : ", ") + button.text + (button.enabled ? " on" : " off");
    return line;
}

std::vector<Link> Walker::Links() const {
    std::vector<Link> links;
    if (HWND window = Window())
        for (HWND child : Children(window))
            if (ClassOf(child) == L"Static" &&
                (::GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) != 0)
                links.push_back({OneLine(TextOf(child)), Centre(child)});
    return links;
}

std::vector<Box> Walker::Boxes() const {
    std::vector<Box> boxes;
    // Read fresh each call, in EnumWindows order.
    for (HWND window : WindowsOf(m_processId).dialogs)
        boxes.push_back(ReadBox(window));
    return boxes;
}

// The window's thread answers both while a handler spends a wait and once it has ended or
// shows a box: during a wait, as under a box, the window is disabled. Between two boxes of one
// handler the window is enabled for a moment while the handler runs on, its thread answering
// nothing; so the handler counts as ended only once the thread has answered, enabled and
// without a box, three times in a row.
bool Walker::Settle(std::chrono::milliseconds limit) const {
    // Each round sends WM_NULL with the time left as its timeout, so a thread busy past the
    // deadline, or a window gone, ends the wait with false. Example: enabled and answering at 0,
    // 100 and 200 ms gives true at the third round.
    const auto end = Clock::now() + limit;
    int quiet = 0;
    for (;;) {
        HWND window = Window();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        DWORD_PTR result = 0;
        if (window == nullptr || left.count() <= 0 ||
            !::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL,
                                   static_cast<UINT>(left.count()), &result))
            return false;
        if (!Boxes().empty())
            return true;
        // Disabled without a box means a wait is running, so the count starts over.
        quiet = ::IsWindowEnabled(window) ? quiet + 1 : 0;
        if (quiet == 3)
            return true;
        std::this_thread::sleep_for(100ms);
    }
}

bool Walker::ClickButton(std::string_view text) {
    m_out << "-> " << text << '\n' << std::flush;
    std::optional<Point> where;
    // When several buttons share the text, the last one found is clicked.
    for (const Button& button : Buttons())
        if (button.text == text)
            where = button.centre;
    if (!where)
        return Cannot("no button " + std::string(text));
    ClickAt(*where);
    // The handler is under way once it waits or shows a box (the window is disabled for
    // both), or the window is gone; a click that brings neither has run by then too.
    WaitUntil(
        [&] {
            HWND window = Window();
            return window == nullptr || !::IsWindowEnabled(window) || !Boxes().empty();
        },
        10s);
    return true;
}

// The limit covers the whole step, all boxes included. Once left is zero or below, Settle fails at
// once.
bool Walker::AnswerBoxes(StepSeen& seen, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (!Settle(left))
            return Cannot("it did not end within " + std::to_string(Seconds(limit)) + " s");
        // Only the first box is answered per round; Settle runs again before the next, so boxes
        // are recorded in the order they were handled.
        const std::vector<Box> boxes = Boxes();
        if (boxes.empty())
            return true;
        const Box& box = boxes.front();
        m_out << "   " << (box.error ? "error" : "message") << " box (" << box.caption
              << "): " << box.text << '\n'
              << std::flush;
        seen.boxes.push_back(box);
        Shot(box.error ? "error" : "message");
        if (!box.ok)
            return Cannot("the box has no OK button");
        // The report gives the OK button's place and the window actually under its centre, to tell
        // a covered button from a box that ignored the click.
        if (!AnswerBox(box)) {
            RECT place{};
            HWND ok = ::GetDlgItem(box.window, IDOK);
            ::GetWindowRect(ok, &place);
            const Point centre = Centre(ok);
            HWND beneath = ::WindowFromPoint(POINT{centre.x, centre.y});
            return Cannot("the box did not close; its OK at " + std::to_string(place.left) + "," +
                          std::to_string(place.top) + "-" + std::to_string(place.right) + "," +
                          std::to_string(place.bottom) + ", beneath its centre a " +
                          Narrow(ClassOf(beneath)) + " \"" + Narrow(TextOf(beneath)) + "\"");
        }
    }
}

// A box takes the click once its own loop runs, which answers messages; a click that came too
// early, as the box was made, is not taken: the box is clicked again, a few times at most.
bool Walker::AnswerBox(const Box& box) {
    // Three rounds of up to 5 s each. A box that lost its OK button or stopped answering counts as
    // answered only if it no longer exists.
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD_PTR result = 0;
        HWND ok = ::GetDlgItem(box.window, IDOK);
        if (ok == nullptr ||
            !::SendMessageTimeoutW(box.window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result))
            return !::IsWindow(box.window);
        // Never a click on whatever lies beneath, once the box is going.
        const Point centre = Centre(ok);
        // The click is sent only when OK itself is topmost at its centre, so it never passes
        // through a vanishing or covered box to another window.
        if (::WindowFromPoint(POINT{centre.x, centre.y}) == ok)
            ClickAt(centre);
        if (WaitUntil([&] { return !::IsWindow(box.window); }, 5s))
            return true;
    }
    return false;
}

// took runs from before the click until the last box was answered and the window settled.
StepSeen Walker::Step(std::string_view button, std::chrono::milliseconds limit) {
    const auto started = Clock::now();
    StepSeen seen;
    seen.button = button;
    if (!ClickButton(button)) {
        seen.failure = m_why;
        return seen;
    }
    seen.during = ButtonStates();
    m_out << "   buttons: " << seen.during << '\n' << std::flush;
    if (!AnswerBoxes(seen, limit)) {
        seen.failure = m_why;
        return seen;
    }
    seen.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    m_out << "   done after " << Seconds(seen.took) << " s\n";
    seen.after = ButtonStates();
    m_out << "   buttons: " << seen.after << '\n' << std::flush;
    std::string name;
    // Spaces are dropped from the screenshot's file name, so "Next Step" gives "NextStep".
    for (const char c : button)
        if (c != ' ')
            name += c;
    Shot(name);
    return seen;
}

std::optional<DWORD> Walker::Exit() {
    if (!ClickButton(exitButton))
        return std::nullopt;
    // Waits up to 20 s after the click for the process to end. On success, End drops the handle,
    // so the destructor terminates nothing.
    if (::WaitForSingleObject(m_process.Get(), 20000) != WAIT_OBJECT_0) {
        Cannot("the launcher did not end");
        return std::nullopt;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(m_process.Get(), &code);
    End();
    m_out << "   the launcher ended with " << code << '\n' << std::flush;
    return code;
}

bool Walker::OpenHelp(const std::wstring& folder) {
    // Writes a small document, then registers a type for it whose open command copies it beside
    // itself with cmd. Clicking the first link should open it through the shell. A copy with the
    // exact same content shows that this very file was opened.
    const std::wstring document = folder + L"\\" + Widen(helpDocument);
    const std::wstring opened = document + L".opened";
    {
        std::ofstream out(std::filesystem::path(document), std::ios::binary | std::ios::trunc);
        out << "help\r\n";
    }
    if (!SetDefaultValue(L".mht", L"LauncherWalk.Document") ||
        !SetDefaultValue(L"LauncherWalk.Document\\shell\\open\\command",
                         L"\"C:\\windows\\system32\\cmd.exe\" /c copy \"%1\" \"%1.opened\""))
        return Cannot("the help document's type was not registered");
    const std::vector<Link> links = Links();
    if (links.empty())
        return Cannot("no link");
    m_out << "-> " << links.front().text << '\n' << std::flush;
    ClickAt(links.front().centre);
    // The copy reads as empty until it exists, so polling simply waits for it.
    if (WaitUntil([&] { return ReadBytes(opened) == "help\r\n"; }, 30s, 100ms)) {
        m_out << "   the help document opened\n" << std::flush;
        return true;
    }
    // A copy with other content means something was opened, but not this file as written.
    if (::GetFileAttributesW(opened.c_str()) != INVALID_FILE_ATTRIBUTES)
        return Cannot("the help document was opened, not as it is");
    return Cannot("the help document did not open within 30 s");
}

void Walker::Shot(std::string_view what) {
    if (m_shots.empty())
        return;
    // Numbered from 01 in the order taken, so the files sort by it. "%02d" gives "01" to "99", and
    // more digits after that.
    ++m_shotCount;
    wchar_t number[8] = {};
    ::swprintf(number, 8, L"%02d", m_shotCount);
    const std::wstring file = m_shots + L"\\" + number + L"-" + Widen(what) + L".bmp";
    if (SaveScreen(file))
        m_out << "   screenshot " << Narrow(file) << '\n' << std::flush;
    else
        m_out << "   no screenshot: error " << ::GetLastError() << '\n' << std::flush;
}

WholeSetupSeen WalkWholeSetup(Walker& walker, const std::wstring& folder,
                              const std::wstring& clientFolder) {
    WholeSetupSeen seen;
    // Start's own reason is in Why, and the walk stops before any step.
    if (!walker.Start(folder)) {
        seen.failure = "The walk failed at the start: " + walker.Why();
        return seen;
    }
    walker.Shot("window");
    struct Planned {
        std::string_view button;
        std::chrono::milliseconds limit;
    };
    // Each step has its own limit, passed to Step as the time for its handler and all of its
    // boxes.
    const Planned steps[] = {{"第一步", 150s},
                             {"第二步", 90s},
                             {"第三步", 105s},
                             {"1、安装客户端", 30s},
                             {"2、自动环境配置", 30s}};
    for (const Planned& step : steps) {
        // Before this step the walk waits up to 30 s for the client folder to hold any entry. The
        // wait's result is not checked, and the step runs anyway.
        if (step.button == "2、自动环境配置") {
            // The client's setup runs on after its box: its folder must have something in it.
            WaitUntil([&] { return HasAnything(clientFolder); }, 30s, 100ms);
        }
        seen.steps.push_back(walker.Step(step.button, step.limit));
        const StepSeen& last = seen.steps.back();
        if (last.Failed()) {
            // A failed step with no failure text failed through an error box, whose text is then
            // reported.
            seen.failure = "The walk failed at " + std::string(step.button) + ": " +
                           (last.failure.empty() ? last.FirstError()->text : last.failure);
            return seen;
        }
    }
    // Exit runs only after every planned step went through.
    seen.exitCode = walker.Exit();
    if (!seen.exitCode)
        seen.failure = "The walk failed at " + std::string(exitButton) + ": " + walker.Why();
    return seen;
}

bool SaveScreen(const std::wstring& file, std::optional<RECT> area) {
    // With no area the whole primary screen is taken. With an area, only its part on the screen is
    // taken: -50,0,100,100 on a 1024x768 screen gives 0,0,100,100. An area wholly off the screen
    // returns false and writes nothing.
    const RECT screenArea{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    // Only what is on the screen: a window may stand out past its edge, and Wine copies
    // nothing at all from a rectangle that does.
    RECT part = screenArea;
    if (area && !::IntersectRect(&part, &*area, &screenArea))
        return false;
    const int width = part.right - part.left;
    const int height = part.bottom - part.top;
    const platform::win32::WindowDc screen(nullptr);
    const std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter> memory(
        ::CreateCompatibleDC(screen.Get()));
    const std::unique_ptr<std::remove_pointer_t<HBITMAP>, platform::win32::GdiObjectDeleter> bitmap(
        ::CreateCompatibleBitmap(screen.Get(), width, height));
    bool saved = false;
    {
        // The inner scope ends the selection before GetDIBits, which needs the bitmap not to be
        // selected into a DC.
        const platform::win32::SelectedObject selected(memory.get(), bitmap.get());
        saved = ::BitBlt(memory.get(), 0, 0, width, height, screen.Get(), part.left, part.top,
                         SRCCOPY) != FALSE;
    }
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    // A positive height stores rows bottom-up, the usual order of a BMP.
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // Rows are padded to 4 bytes: width 1023 needs 3069 bytes, which rounds up to 3072.
    const DWORD stride = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
    std::string pixels(stride * static_cast<DWORD>(height), '\0');
    saved = saved &&
            ::GetDIBits(memory.get(), bitmap.get(), 0, static_cast<UINT>(height), pixels.data(),
                        reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS) == height;
    if (!saved)
        return false;
    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = 0x4d42; // "BM"
    // A 24-bit image has no palette, so the pixels follow the two headers, 14 and 40 bytes, at
    // offset 54.
    fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
    fileHeader.bfSize = fileHeader.bfOffBits + static_cast<DWORD>(pixels.size());
    std::ofstream out(std::filesystem::path(file), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&fileHeader), sizeof fileHeader);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    // False when any of the three writes failed.
    return static_cast<bool>(out);
}

} // namespace walk
