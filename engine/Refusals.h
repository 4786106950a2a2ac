#pragma once

#include "engine/Bytes.h"
#include "engine/Packets.h"
#include "engine/Tokens.h"
#include "platform/Sockets.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The reply to one request from a client the engine has no room for, as a full server
// answers: a PRELOGIN without encryption, a LOGIN7 with error 17809 naming the connections
// served; anything else gets nothing. The connection ends after any but the PRELOGIN.
Bytes RefusalReply(const Message& request, std::size_t connections, const std::string& serverName);
// The answer to a LOGIN7 that the engine has no room for: error 17809, in the token layout of
// the client's TDS version.
Bytes LoginRefusal(std::size_t connections, const std::string& serverName, TdsVersion version);

// Clients the engine has no descriptor or thread left for, told so from the accept loop
// without a thread of their own. Each has a few seconds to ask; at most a few wait at once,
// and the oldest makes way for a newcomer, as each holds a descriptor the engine is short of.
class Refusals {
public:
    // At most this many wait at once, each holding a descriptor.
    static constexpr std::size_t maxWaiting = 8;

    explicit Refusals(std::string serverName) : m_serverName(std::move(serverName)) {}
    ~Refusals();
    Refusals(const Refusals&) = delete;
    Refusals& operator=(const Refusals&) = delete;

    // Takes the socket over; `connections`: how many the engine serves.
    void Add(platform::SocketHandle socket, std::size_t connections);
    // Ends the oldest, freeing its descriptor; false when none waits.
    bool EndOldest();
    // Appends the sockets to wait on; returns how long to wait at most (-1: no limit).
    int Watch(std::vector<platform::Watched>& watched) const;
    // Answers what the watched sockets brought (those Watch appended, in its order), and ends
    // those done or out of time.
    void Serve(std::span<const platform::Watched> watched);

private:
    struct Pending {
        platform::SocketHandle socket;
        std::size_t connections;
        std::chrono::steady_clock::time_point deadline;
        MessageAssembler assembler;
    };

    // Reads what arrived and answers it; false when the connection is done.
    bool Answer(Pending& pending);

    std::string m_serverName;
    std::deque<Pending> m_pending;
};

} // namespace engine
