// The walks' way of running a program with its output in a file, as the tests run the
// stand-ins' batch files one after the other.
#include "tests/support/windows/WalkChecks.h"
#include "tests/support/windows/Walker.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace walk;

// Wine's console host of the run before may still hold the file when the next one starts.
TEST(RunToEnd, KeepsEachOfConsoleProgramsRunBackToBackItsOwnOutput) {
    TempFolder folder;
    const std::wstring output = (folder.Path() / "output").wstring();
    for (int run = 0; run < 20; ++run) {
        const std::string words = "run " + std::to_string(run);
        ASSERT_EQ(
            RunToEnd(L"cmd.exe /c echo " + Widen(words), folder.Path().wstring(), 60000, output),
            0u)
            << "at " << words;
        EXPECT_EQ(ReadBytes(output), words + "\r\n");
    }
}

} // namespace
