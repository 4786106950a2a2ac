#pragma once

#include "engine/Listening.h"

#include <cerrno>
#include <cstdint>
#include <set>
#include <string>
#include <system_error>
#include <utility>

namespace testing_support {

// Binds nothing real: an address in `stale` takes no socket, a port in `taken` is in use on
// its address, and free ports are handed out from 50000 on, as a system would, never one
// taken there. Keeps the handles still open.
class FakeBinder final : public engine::Binder {
public:
    platform::SocketHandle Bind(const std::string& address, std::uint16_t port,
                                platform::SocketKind, std::uint16_t& boundPort) override {
        const std::string where = "bind " + address + " port " + std::to_string(port);
        if (stale.contains(address))
            throw std::system_error(EADDRNOTAVAIL, std::generic_category(), where);
        while (port == 0 && taken.contains({address, m_nextFree}))
            ++m_nextFree;
        const std::uint16_t chosen = port != 0 ? port : m_nextFree++;
        if (taken.contains({address, chosen}))
            throw std::system_error(EADDRINUSE, std::generic_category(), where);
        boundPort = chosen;
        open.insert(++m_lastHandle);
        return m_lastHandle;
    }
    void Close(platform::SocketHandle socket) override { open.erase(socket); }

    std::set<std::string> stale;
    std::set<std::pair<std::string, std::uint16_t>> taken;
    std::set<platform::SocketHandle> open;

private:
    std::uint16_t m_nextFree = 50000;
    platform::SocketHandle m_lastHandle = 100;
};

} // namespace testing_support
