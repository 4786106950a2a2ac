/*
 * Implements Clock::Sleep either as a plain thread sleep or, on the event loop's thread, as a
 * nested event loop run under BusyWindows until a steady-clock deadline passes.
 */
#include "platform/qt/QtClock.h"

#include "platform/qt/QtBusy.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <thread>

namespace platform {

void QtClock::Sleep(unsigned milliseconds) {
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so extra rounds of the loop below never lengthen the wait.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread()) {
        std::this_thread::sleep_until(end);
        return;
    }
    const qt::BusyWindows busy;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A timer may fire a little early; the wait is never shorter than asked.
    for (auto left = end - Clock::now(); left > Clock::duration::zero();
         left = end - Clock::now()) {
        // The rest is rounded up: with 0.4 ms left the timer runs 1 ms, and rounds repeat until
        // the deadline has passed.
        timer.start(std::chrono::ceil<std::chrono::milliseconds>(left));
        loop.exec();
    }
}

} // namespace platform
