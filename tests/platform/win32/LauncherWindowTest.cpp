// The launcher under Wine on the test run's X display: its window appears under its title
// with a client area of its size at the prefix's density, and a click on its exit button ends
// it with 0. What differs between the runs comes from the environment, so that the scripts
// making other densities and other versions of Windows run the same test:
//   LAUNCHER_PROGRAM  the program to run as launcher.exe (Unix path; the launcher built)
//   EXPECTED_DPI      the prefix's density (96)
//   SCREENSHOT        where the window is saved as a BMP (Unix path; not saved)
#include "tests/support/windows/WalkChecks.h"
#include "tests/support/windows/Walker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace fs = std::filesystem;
using namespace walk;

namespace {

std::string Variable(const char* name, const char* otherwise) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : otherwise;
}

TEST(LauncherWindow, AppearsAtItsSizeAndEndsByItsExitButton) {
    if (::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0)
        GTEST_SKIP() << "no X display";
    const int dpi = std::stoi(Variable("EXPECTED_DPI", "96"));
    // A length of 96 dpi at the density, rounded as the launcher rounds.
    const auto scaled = [dpi](int length) { return (length * dpi + 48) / 96; };
    TempFolder folder;
    fs::copy_file(HostPath(Variable("LAUNCHER_PROGRAM", LAUNCHER_EXE)),
                  folder.Path() / "launcher.exe");
    Transcript out;
    Walker walker(out);
    ASSERT_TRUE(walker.Start(folder.Path().wstring())) << walker.Why();

    HWND window = walker.Window();
    RECT client{};
    ASSERT_TRUE(::GetClientRect(window, &client));
    EXPECT_EQ(client.right, scaled(513));
    EXPECT_EQ(client.bottom, scaled(600));
    const std::string screenshot = Variable("SCREENSHOT", "");
    RECT frame{};
    if (!screenshot.empty() && ::GetWindowRect(window, &frame)) {
        EXPECT_TRUE(SaveScreen(HostPath(screenshot), frame)) << "no screenshot " << screenshot;
    }

    EXPECT_EQ(walker.Exit(), 0u) << walker.Why();
}

} // namespace
