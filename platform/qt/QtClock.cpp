#include "platform/qt/QtClock.h"

#include "platform/qt/QtAccessibility.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <thread>

namespace platform {
namespace {

// Swallows what the user does to any window. The event loop's own flag to leave user input
// out would only put it off until after the wait.
class UserInputDrop : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

void QtClock::Sleep(unsigned milliseconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread()) {
        std::this_thread::sleep_until(end);
        return;
    }
    UserInputDrop drop;
    application->installEventFilter(&drop);
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    qt::SetWindowsBusy(true);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A timer may fire a little early; the wait is never shorter than asked.
    for (auto left = end - Clock::now(); left > Clock::duration::zero();
         left = end - Clock::now()) {
        timer.start(std::chrono::ceil<std::chrono::milliseconds>(left));
        loop.exec();
    }
    qt::SetWindowsBusy(false);
    QGuiApplication::restoreOverrideCursor();
    application->removeEventFilter(&drop);
}

} // namespace platform
