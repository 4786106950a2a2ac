#include "platform/qt/QtLiveWork.h"

#include "platform/qt/QtBusy.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <thread>

namespace platform {

void QtLiveWork::Run(const std::function<void()>& work) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread()) {
        work();
        return;
    }
    const qt::BusyWindows busy;
    QEventLoop loop;
    // The quit is queued to the loop's thread, so it is seen even when the work ends
    // before the loop starts.
    std::thread worker([&] {
        work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
}

} // namespace platform
