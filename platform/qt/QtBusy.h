#pragma once

#include <QObject>

namespace platform::qt {

// While it lasts, the windows of the application are busy: they keep painting and answering
// the desktop, show the busy cursor, are marked busy for screen readers, and drop every
// click, key and close request made meanwhile, so that none runs after the busy time.
class BusyWindows {
public:
    BusyWindows();
    ~BusyWindows();
    BusyWindows(const BusyWindows&) = delete;
    BusyWindows& operator=(const BusyWindows&) = delete;

private:
    // Swallows what the user does to any window. The event loop's own flag to leave user
    // input out would only put it off until after the wait.
    class UserInputDrop : public QObject {
    protected:
        bool eventFilter(QObject* watched, QEvent* event) override;
    } m_drop;
};

} // namespace platform::qt
