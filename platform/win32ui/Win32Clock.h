#pragma once

#include "platform/Clock.h"

namespace platform {

class Win32Application;

// Fixed waits, spent as the application decides: the window's thread keeps its window alive.
class Win32Clock : public Clock {
public:
    explicit Win32Clock(Win32Application& application) : m_application(application) {}
    void Sleep(unsigned milliseconds) override;

private:
    Win32Application& m_application;
};

} // namespace platform
