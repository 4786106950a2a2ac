#include "platform/qt/QtClock.h"

#include "platform/qt/QtFormView.h"
#include "tests/support/RecordingForm.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Counts the paints of the widget it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

class QtClockTest : public testing::Test {
protected:
    void SetUp() override {
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    RecordingForm form;
    platform::qt::QtFormView view{form};
    platform::QtClock clock;
};

// During a wait on the window's thread the window repaints when asked, shows the busy
// cursor, and what the user does meanwhile is dropped, not run after the wait.
TEST_F(QtClockTest, TheWindowRepaintsAndDropsUserInputDuringAWait) {
    PaintCounter counter;
    view.installEventFilter(&counter);
    int paintsDuringWait = -1;
    Qt::CursorShape cursorDuringWait = Qt::ArrowCursor;
    QTimer::singleShot(100, &view, [&] { view.update(); });
    QTimer::singleShot(300, &view, [&] {
        paintsDuringWait = counter.paints;
        if (const QCursor* cursor = QGuiApplication::overrideCursor())
            cursorDuringWait = cursor->shape();
        QTest::mouseClick(view.Widget("BitBtn5"), Qt::LeftButton);
        QTest::mouseClick(view.Widget("Label3"), Qt::LeftButton);
        QTest::keyClick(&view, Qt::Key_Return); // the default button's key
        view.close();
    });
    const Clock::time_point start = Clock::now();
    clock.Sleep(600);
    EXPECT_GE(Clock::now() - start, 600ms);
    EXPECT_GT(paintsDuringWait, 0);
    EXPECT_EQ(cursorDuringWait, Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.isVisible());
    EXPECT_TRUE(form.clicks.empty());

    // The same click once the wait is over reaches the form.
    QTest::mouseClick(view.Widget("BitBtn5"), Qt::LeftButton);
    EXPECT_EQ(form.clicks, std::vector<std::string>{"BitBtn5"});
}

// A screen reader finds the window busy for as long as the wait runs (the change is told over
// the accessibility bus, which the AT-SPI test reads).
TEST_F(QtClockTest, TheWindowIsBusyDuringAWait) {
    bool busyDuringWait = false;
    QTimer::singleShot(100, &view, [&] {
        busyDuringWait = QAccessible::queryAccessibleInterface(&view)->state().busy;
    });
    clock.Sleep(300);
    EXPECT_TRUE(busyDuringWait);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&view)->state().busy);
}

// Away from the window's thread there is no window to keep alive: the thread sleeps.
TEST_F(QtClockTest, AnotherThreadSleeps) {
    Clock::duration waited{};
    std::thread other([&] {
        const Clock::time_point start = Clock::now();
        clock.Sleep(50);
        waited = Clock::now() - start;
    });
    other.join();
    EXPECT_GE(waited, 50ms);
}

} // namespace
