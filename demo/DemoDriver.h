#pragma once

#include "demo/Watchdog.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>

namespace platform::qt {
class QtFormView;
}

// Walks the launcher's window through the whole setup as an operator would: the three
// server steps with their real waits, then both client buttons, then exit. Prints each
// step, saves a screenshot after every step and every box, and closes each box. A step that
// shows an error box, or whose button cannot be clicked, ends the walk: what follows could
// not succeed. Every step has a deadline, the launcher's own wait plus a margin.
class DemoDriver : public QObject {
public:
    DemoDriver(std::filesystem::path screenshots, std::filesystem::path clientFolder,
               std::ostream& out);

    // Starts the walk once the event loop runs.
    void Start();
    // 0 once the walk went through, 1 when a step failed: the program's exit code.
    int ExitCode() const { return m_failed ? 1 : 0; }

private:
    struct Step;

    void Walk();
    bool Click(const Step& step);
    void Fail(const std::string& step, const std::string& why);
    void CloseOpenBox();
    void WaitForClientSetup();
    void Save(QWidget* widget, const std::string& name);
    void Say(const std::string& line);

    std::filesystem::path m_screenshots;
    std::filesystem::path m_clientFolder;
    std::ostream& m_out;
    platform::qt::QtFormView* m_view = nullptr;
    QTimer m_boxWatch;
    Watchdog m_watchdog;
    std::string m_errorBox; // the first error box of the step under way
    bool m_failed = false;
    int m_shots = 0;
};
