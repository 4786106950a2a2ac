#pragma once

#include <functional>

namespace platform {

// Runs work that blocks (a network exchange) on a thread of its own while the window stays
// alive, as during the steps' waits, and returns once it has ended. The work must not throw.
class LiveWork {
public:
    virtual ~LiveWork() = default;
    virtual void Run(const std::function<void()>& work) = 0;
};

} // namespace platform
