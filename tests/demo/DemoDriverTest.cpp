/*
 * Runs the demo driver on the real main window and Qt's message boxes, with FakePlatform supplying
 * everything behind them, then checks the driver's written report and its exit code. Walk builds
 * the platform from the fake's components but puts in the test application and real boxes. It then
 * creates the form and the driver, starts the driver, runs the application on the form and reads
 * the exit code afterwards. Lines drops screenshot lines, so the checks counted from the end see
 * only step and error lines. The Watchdog death tests run their body in a child process, because a
 * deadline that fires ends the program with status 1.
 */
#include "demo/DemoDriver.h"
#include "demo/Watchdog.h"
#include "mainwindow/TForm1.h"
#include "platform/qt/QtMessageBoxes.h"
#include "tests/platform/qt/TestApplication.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_support::FakePlatform;
using testing_support::TempDir;

// Keeps every line except those starting with "   screenshot " (rfind at 0 tests a prefix), so
// indexing from the end is not shifted by screenshots.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("   screenshot ", 0) != 0)
            lines.push_back(line);
    return lines;
}

// The walk on the real window and Qt's boxes; only what lies behind them is fake.
struct Walk {
    explicit Walk(FakePlatform& fake) {
        // The client's setup is done at once.
        temp.Write("client/zabo", "");
        platform::Platform& f = fake.Components();
        // All components are the fake's except the application and the message boxes, so errors
        // the fake raises reach the user through the real boxes.
        platform::Platform components{
            TestApplication(), f.clock,    f.computerName, f.database, f.files,
            f.localAddress,    boxes,      f.processes,    f.profiles, f.shell,
            f.adapters,        f.firewall, f.probe};
        TForm1 form(components);
        DemoDriver driver(temp.Path(), temp / "client", out);
        driver.Start();
        TestApplication().Run(form);
        exitCode = driver.ExitCode();
    }

    TempDir temp;
    platform::QtMessageBoxes boxes{TestApplication()};
    std::ostringstream out;
    int exitCode = -1;
};

TEST(DemoDriver, StopsAtTheStepThatShowsAnErrorAndSaysWhy) {
    FakePlatform fake;
    // A database error from the fake must surface as an error box at 第三步, making the driver stop
    // there with exit code 1.
    fake.databaseError = "无法连接数据库服务器“VM\\home”";
    const Walk walk(fake);
    EXPECT_EQ(walk.exitCode, 1);
    const std::vector<std::string> lines = Lines(walk.out.str());
    // The last three lines are indexed below: the error box, the "done after" line and the failure
    // summary.
    ASSERT_GE(lines.size(), 3u) << walk.out.str();
    EXPECT_EQ(lines[lines.size() - 3], "   error box: 无法连接数据库服务器“VM\\home”.");
    EXPECT_EQ(lines[lines.size() - 2].rfind("   done after ", 0), 0u) << walk.out.str();
    EXPECT_EQ(lines.back(), "The demo failed at 第三步: 无法连接数据库服务器“VM\\home”.");
    // The steps after 第三步 must never be reached once it has failed.
    EXPECT_EQ(walk.out.str().find("-> 1、安装客户端"), std::string::npos) << walk.out.str();
    EXPECT_EQ(walk.out.str().find("-> 退出"), std::string::npos) << walk.out.str();
}

TEST(DemoDriver, GoesThroughEveryStepToTheExit) {
    FakePlatform fake;
    const Walk walk(fake);
    EXPECT_EQ(walk.exitCode, 0) << walk.out.str();
    // A walk without errors must show the arrow line of every step, through to 退出.
    for (const char* step : {"-> 第一步", "-> 第二步", "-> 第三步", "-> 1、安装客户端",
                             "-> 2、自动环境配置", "-> 退出"})
        EXPECT_NE(walk.out.str().find(step), std::string::npos) << step;
    EXPECT_EQ(walk.out.str().find("error box"), std::string::npos) << walk.out.str();
}

TEST(WatchdogDeathTest, AStepPastItsDeadlineEndsTheProgramNamingIt) {
    // The threadsafe style re-runs the test binary for the child instead of forking a process that
    // already has threads, as the watchdog's may be.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Watchdog watchdog;
            watchdog.Arm("第一步", std::chrono::seconds(1));
            std::this_thread::sleep_for(std::chrono::seconds(30));
        },
        testing::ExitedWithCode(1), "The demo failed at 第一步: it did not end within 1 s\n");
}

TEST(WatchdogDeathTest, ADisarmedOrReplacedDeadlineDoesNotFire) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Past both first deadlines the program ends by itself; a fired deadline would have ended
    // it with status 1, naming its step.
    EXPECT_EXIT(
        {
            Watchdog watchdog;
            watchdog.Arm("第一步", std::chrono::seconds(1));
            watchdog.Disarm();
            watchdog.Arm("第二步", std::chrono::seconds(1));
            watchdog.Arm("第二步", std::chrono::seconds(60));
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), testing::Not(testing::HasSubstr("The demo failed")));
}

} // namespace
