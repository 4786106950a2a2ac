#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// The demo's deadline for whatever it waits on, kept on a thread of its own since a step
// runs on the window's thread and may never give it back. When the time of the step armed
// runs out, it says which step and how long it had on standard error and ends the program
// with exit code 1.
class Watchdog {
public:
    Watchdog();
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Gives the step this long from now, in place of whatever was armed before.
    void Arm(std::string step, std::chrono::seconds limit);
    void Disarm();

private:
    void Watch();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_armed = false;
    bool m_ending = false;
    std::string m_step;
    std::chrono::seconds m_limit{0};
    std::chrono::steady_clock::time_point m_deadline;
    std::thread m_thread;
};
