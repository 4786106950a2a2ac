// The launcher's own step one under Wine, with its real wait of 90 s: 6.5 s into it this
// program, a second one beside the launcher, finds the window answering (not hung by Windows'
// 5-second rule) and clicks 1、安装客户端 as the mouse does; that click runs the client button's
// handler (its box, then zabo.exe) neither during the wait nor after it. Once step one's box is
// closed, the same click does. MSSQL.exe and zabo.exe are the marker program, which leaves
// "<its path>.ran" behind when it runs.
#include "tests/support/windows/WalkChecks.h"
#include "tests/support/windows/Walker.h"

#include <gtest/gtest.h>

#include <thread>

namespace fs = std::filesystem;
using namespace walk;

namespace {

TEST(LauncherWindow, AnswersDuringStepOnesWaitAndDropsItsClicks) {
    if (::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0)
        GTEST_SKIP() << "no X display";
    TempFolder folder;
    fs::copy_file(HostPath(LAUNCHER_EXE), folder.Path() / "launcher.exe");
    fs::copy_file(HostPath(MARKER_PROGRAM), folder.Path() / "MSSQL.exe");
    fs::copy_file(HostPath(MARKER_PROGRAM), folder.Path() / "zabo.exe");
    const fs::path stepOneRan = folder.Path() / "MSSQL.exe.ran";
    const fs::path clientRan = folder.Path() / "zabo.exe.ran";
    Transcript out;
    Walker walker(out);
    ASSERT_TRUE(walker.Start(folder.Path().wstring()));
    const auto button = [&](std::string_view text) {
        for (const Button& found : walker.Buttons())
            if (found.text == text)
                return found.centre;
        ADD_FAILURE() << "no button " << text;
        return Point{};
    };
    const Point client = button("1、安装客户端");

    ClickAt(button("第一步"));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(stepOneRan); }, 10s))
        << "step one started no MSSQL.exe";
    const auto started = std::chrono::steady_clock::now();
    // Past the 5 seconds after which Windows calls a window that does not answer hung.
    std::this_thread::sleep_for(6500ms);
    HWND window = walker.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(::IsHungAppWindow(window));
    DWORD_PTR answer = 0;
    EXPECT_NE(::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer), 0)
        << "the window did not answer within 1 s during the wait";
    ClickAt(client);

    // Step one's box after its whole wait.
    ASSERT_TRUE(walker.Settle(120s));
    std::vector<Box> boxes = walker.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front().text, "第一步成功完成！");
    EXPECT_GE(std::chrono::steady_clock::now() - started, 80s);
    ClickAt(*boxes.front().ok);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(boxes.front().window); }, 10s));
    // A click kept until after the wait would run now: its box or zabo.exe would come.
    ASSERT_TRUE(walker.Settle(10s));
    EXPECT_FALSE(WaitUntil([&] { return !walker.Boxes().empty() || fs::exists(clientRan); }, 2s))
        << "a click made during the wait ran 1、安装客户端's handler after it";

    // The client button's handler shows its box, then starts zabo.exe.
    ClickAt(client);
    ASSERT_TRUE(WaitUntil([&] { return !walker.Boxes().empty(); }, 10s));
    boxes = walker.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front().text, "完成'1、安装客户端'后，请运行'2、自动环境配置！'");
    ClickAt(*boxes.front().ok);
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(clientRan); }, 10s))
        << "1、安装客户端 started nothing after the wait either";
}

} // namespace
