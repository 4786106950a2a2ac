#pragma once

#include "platform/Clock.h"

namespace platform {

// Fixed waits. On the thread of the event loop the wait runs a nested event loop until it
// is over: the windows keep painting and answering the desktop, show the busy cursor, are
// marked busy for screen readers, and
// drop every click, key and close request made meanwhile, so that none runs after the wait.
// Any other thread sleeps.
class QtClock : public Clock {
public:
    void Sleep(unsigned milliseconds) override;
};

} // namespace platform
