#pragma once

#include "platform/LiveWork.h"

namespace platform {

// On the thread of the event loop, the work runs on a thread of its own while a nested event
// loop keeps the windows busy as during a wait (qt::BusyWindows); on any other thread, or
// without an application, it simply runs.
class QtLiveWork final : public LiveWork {
public:
    void Run(const std::function<void()>& work) override;
};

} // namespace platform
