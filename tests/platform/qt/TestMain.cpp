/*
 * main builds the one QtApplication every test shares, on its own stack, and publishes it through
 * TestApplication, which is valid only while RUN_ALL_TESTS runs.
 */
#include "tests/platform/qt/TestApplication.h"

#include <gtest/gtest.h>

namespace {
platform::QtApplication* application = nullptr;
}

platform::QtApplication& TestApplication() {
    return *application;
}

int main(int argc, char** argv) {
    // Listing the tests at build time runs without ctest's environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::QtApplication app(argc, argv, "C:\\setup\\launcher.exe");
    application = &app;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
