/*
 * Makes the application busy for the lifetime of a BusyWindows object. The constructor installs an
 * application-wide filter that drops user input, sets the wait cursor and marks the windows busy;
 * the destructor undoes these steps in reverse order.
 */
#include "platform/qt/QtBusy.h"

#include "platform/qt/QtAccessibility.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>

namespace platform::qt {

bool BusyWindows::UserInputDrop::eventFilter(QObject*, QEvent* event) {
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
        // Returning true consumes the event before any widget sees it; paint, resize and timer
        // events take the default branch and pass through.
        return true;
    default:
        return false;
    }
}

BusyWindows::BusyWindows() {
    QCoreApplication::instance()->installEventFilter(&m_drop);
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    SetWindowsBusy(true);
}

BusyWindows::~BusyWindows() {
    SetWindowsBusy(false);
    // Override cursors stack, so this pops only the one pushed in the constructor.
    QGuiApplication::restoreOverrideCursor();
    QCoreApplication::instance()->removeEventFilter(&m_drop);
}

} // namespace platform::qt
