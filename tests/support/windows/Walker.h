#pragma once

// The walk through the launcher under Wine, from a second Windows program under the same
// wineserver: it starts the launcher, clicks its controls as the mouse does (SendInput at the
// control's centre), reads and answers its boxes, waits for the window to settle and reads
// what the launcher left behind. The tests, and the program the Windows demo runs, share it.
// Every wait has a deadline; none is a fixed sleep where a condition can be waited on.

#include "platform/win32/Handle.h"
#include "platform/win32/WideText.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace walk {

using namespace std::chrono_literals;

inline constexpr std::string_view title = "筠栎软件安装程序";
inline constexpr std::string_view exitButton = "退    出";
inline constexpr std::string_view helpDocument = "设置固定IP地址.mht";

using platform::win32::Narrow;
using platform::win32::Widen;

// A line break inside a text would split its line of output: shown as \r and \n.
std::string OneLine(std::wstring_view text);

// A file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file);
// Whether the folder is there with anything in it.
bool HasAnything(const std::filesystem::path& folder);

// Polls the condition until it holds; false once the limit has passed without it.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
               std::chrono::milliseconds poll = 50ms);

struct Point {
    int x = 0;
    int y = 0;
};

struct Button {
    std::string text;
    bool enabled = false;
    Point centre;
};

struct Link {
    std::string text;
    Point centre;
};

struct Box {
    HWND window = nullptr;
    bool error = false; // shows an icon
    std::optional<Point> ok;
    std::string caption;
    std::string text;
};

// What one click on a button of the window brought, up to the buttons' new states.
struct StepSeen {
    std::string button;
    std::string during; // the buttons once the handler is under way
    std::vector<Box> boxes;
    std::chrono::milliseconds took{};
    std::string after;
    std::string failure; // why the step could not go on; empty when it went through
    bool Failed() const { return !failure.empty() || FirstError() != nullptr; }
    const Box* FirstError() const;
};

// Clicks as the mouse does: the cursor to the point, then a press and a release.
void ClickAt(Point point);

// The launcher's process and its window. Prints what it sees and does, as lines a person
// can follow, to the stream given; saves a screenshot after each box and step into the
// folder given, when one is.
class Walker {
public:
    explicit Walker(std::ostream& out, std::wstring shots = {});
    ~Walker(); // ends a launcher still running
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;

    // Starts <folder>\launcher.exe with that folder as its current one, and waits until its
    // window shows its buttons.
    bool Start(const std::wstring& folder, std::chrono::milliseconds limit = 30s);
    HANDLE Process() const { return m_process.Get(); }
    HWND Window() const;

    std::vector<Button> Buttons() const;
    // "第一步 on, 第二步 off, …" in the window's order.
    std::string ButtonStates() const;
    std::vector<Link> Links() const;
    // The launcher's visible boxes, whatever their caption.
    std::vector<Box> Boxes() const;

    // Until the handler running in the window has ended or shows a box; false when the
    // window stops answering or neither comes within the limit.
    bool Settle(std::chrono::milliseconds limit) const;

    // A click on the button with that text, every box it brings answered with OK in turn,
    // and the handler's own waits waited out within the limit.
    StepSeen Step(std::string_view button, std::chrono::milliseconds limit = 30s);
    // The exit button; the launcher's exit code, or nothing when it did not end.
    std::optional<DWORD> Exit();
    // Registers the help document's type with an "open" command that copies the document
    // to "<document>.opened", clicks the window's link and waits for the copy, which must be
    // the document's bytes.
    bool OpenHelp(const std::wstring& folder);

    void Shot(std::string_view what);
    // Why the last thing asked of the walker could not be done.
    const std::string& Why() const { return m_why; }

private:
    bool Cannot(std::string why);
    bool ClickButton(std::string_view text);
    bool AnswerBoxes(StepSeen& seen, std::chrono::milliseconds limit);
    bool AnswerBox(const Box& box);
    void End();

    std::ostream& m_out;
    std::wstring m_shots;
    int m_shotCount = 0;
    platform::win32::Handle m_process{nullptr};
    DWORD m_processId = 0;
    std::string m_why;
};

// The whole setup as an operator does it: the three server steps with their real waits (the
// launcher's own time plus a minute at most), the client setup, the configuration copy once
// the client's folder has something in it, and exit. Stops at the first step that fails or
// shows an error box, and says so in the last line it prints: "The walk failed at <step>:
// <why>", also returned as failure.
struct WholeSetupSeen {
    std::vector<StepSeen> steps;
    std::optional<DWORD> exitCode;
    std::string failure;
};
WholeSetupSeen WalkWholeSetup(Walker& walker, const std::wstring& folder,
                              const std::wstring& clientFolder);

// Saves the screen, or what is on it of the rectangle given, as a 24-bit BMP.
bool SaveScreen(const std::wstring& file, std::optional<RECT> area = std::nullopt);

} // namespace walk
