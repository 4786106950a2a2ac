#pragma once

#include <windows.h>

#include <utility>

namespace platform::win32 {

// Owns an open handle and closes it at the end of its scope. Win32 says "no handle" with
// INVALID_HANDLE_VALUE for files and with null for the rest: both are none here.
class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            Close();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }

    HANDLE Get() const { return m_handle; }
    bool Valid() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }
    // Closes now, so that a failure to close can be told apart.
    bool Close() {
        const bool closed = !Valid() || ::CloseHandle(m_handle);
        m_handle = nullptr;
        return closed;
    }

private:
    HANDLE m_handle;
};

} // namespace platform::win32
