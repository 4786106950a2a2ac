/*
 * Starts a watcher thread in the constructor that sleeps until Arm sets a deadline, then waits for
 * it under the shared mutex; Arm and Disarm change the state and notify the thread. If an armed
 * deadline passes, it reports the step and its limit and exits with code 1. The destructor sets
 * the ending flag, wakes the thread and joins it.
 */
#include "demo/Watchdog.h"

#include <cstdlib>
#include <iostream>

Watchdog::Watchdog() : m_thread([this] { Watch(); }) {}

Watchdog::~Watchdog() {
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_one();
    m_thread.join();
}

void Watchdog::Arm(std::string step, std::chrono::seconds limit) {
    {
        const std::lock_guard lock(m_mutex);
        m_armed = true;
        m_step = std::move(step);
        m_limit = limit;
        m_deadline = std::chrono::steady_clock::now() + limit;
    }
    m_changed.notify_one();
}

void Watchdog::Disarm() {
    {
        const std::lock_guard lock(m_mutex);
        m_armed = false;
    }
    m_changed.notify_one();
}

void Watchdog::Watch() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_ending)
            return;
        if (!m_armed) {
            m_changed.wait(lock);
            continue;
        }
        // The timeout result alone is not trusted: after a re-arm or a wake-up the loop goes round
        // again, and the program ends only if the deadline is still armed and has passed.
        if (m_changed.wait_until(lock, m_deadline) == std::cv_status::timeout && m_armed &&
            !m_ending && std::chrono::steady_clock::now() >= m_deadline) {
            std::cerr << "The demo failed at " << m_step << ": it did not end within "
                      << m_limit.count() << " s" << std::endl;
            // The window's thread is stuck in the step: nothing else can end the program.
            std::_Exit(1);
        }
    }
}
