#pragma once

#include "platform/LiveWork.h"

namespace platform {

class Win32Application;

// The work runs on a thread of its own while the application spends the time as it spends
// the steps' fixed waits: on the window's thread the window stays alive and takes no input
// until the work's thread has ended.
class Win32LiveWork final : public LiveWork {
public:
    explicit Win32LiveWork(Win32Application& application) : m_application(application) {}
    void Run(const std::function<void()>& work) override;

private:
    Win32Application& m_application;
};

} // namespace platform
