#include "engine/Refusals.h"

#include "engine/Login7.h"
#include "engine/Prelogin.h"
#include "engine/Tokens.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr auto timeToAsk = std::chrono::seconds(5);
// A PRELOGIN or a LOGIN7 is far smaller.
constexpr std::size_t maxRequestSize = 16384;

} // namespace

Bytes RefusalReply(const Message& request, std::size_t connections, const std::string& serverName) {
    const auto type = static_cast<PacketType>(request.type);
    if (type == PacketType::Prelogin)
        return Frame(PacketType::TabularResult, PreloginResponse(Encryption::NotSupported),
                     defaultPacketSize);
    if (type != PacketType::Login7)
        return {};
    const auto login = ParseLogin7(request.payload);
    const auto version = login ? NegotiateVersion(login->tdsVersion) : std::nullopt;
    return LoginRefusal(connections, serverName, version.value_or(TdsVersion::V7_1));
}

Bytes LoginRefusal(std::size_t connections, const std::string& serverName, TdsVersion version) {
    TokenWriter out(version, serverName);
    out.Message({17809, 1, 20,
                 "Could not connect because the maximum number of '" + std::to_string(connections) +
                     "' user connections has already been reached. The system administrator "
                     "can use sp_configure to increase the maximum value. The connection has "
                     "been closed."});
    out.Done(doneError);
    return Frame(PacketType::TabularResult, out.Take(), defaultPacketSize);
}

Refusals::~Refusals() {
    while (EndOldest()) {
    }
}

void Refusals::Add(platform::SocketHandle socket, std::size_t connections) {
    if (m_pending.size() >= maxWaiting)
        EndOldest();
    // Replies are small enough for any socket's buffer; a send never holds the loop up long.
    platform::SetSendTimeout(socket, 1);
    m_pending.push_back({socket, connections, std::chrono::steady_clock::now() + timeToAsk,
                         MessageAssembler(maxRequestSize)});
}

bool Refusals::EndOldest() {
    if (m_pending.empty())
        return false;
    platform::CloseSocket(m_pending.front().socket);
    m_pending.pop_front();
    return true;
}

int Refusals::Watch(std::vector<platform::Watched>& watched) const {
    if (m_pending.empty())
        return -1;
    auto first = m_pending.front().deadline;
    for (const Pending& pending : m_pending) {
        watched.push_back({pending.socket});
        first = std::min(first, pending.deadline);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        first - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0) + 1);
}

void Refusals::Serve(std::span<const platform::Watched> watched) {
    const auto now = std::chrono::steady_clock::now();
    std::size_t index = 0;
    std::erase_if(m_pending, [&](Pending& pending) {
        const bool readable = index < watched.size() && watched[index].readable;
        ++index;
        const bool open = readable ? Answer(pending) : now < pending.deadline;
        if (!open)
            platform::CloseSocket(pending.socket);
        return !open;
    });
}

bool Refusals::Answer(Pending& pending) {
    std::array<std::uint8_t, 4096> buffer;
    const std::ptrdiff_t count = platform::Receive(pending.socket, buffer);
    if (count <= 0)
        return false;
    pending.assembler.Feed(std::span(buffer.data(), static_cast<std::size_t>(count)));
    Message message;
    MessageAssembler::Status status;
    while ((status = pending.assembler.Next(message)) == MessageAssembler::Status::Complete) {
        const Bytes reply = RefusalReply(message, pending.connections, m_serverName);
        if (!platform::SendAll(pending.socket, reply) ||
            message.type != static_cast<std::uint8_t>(PacketType::Prelogin))
            return false;
    }
    return status == MessageAssembler::Status::NeedMore &&
           std::chrono::steady_clock::now() < pending.deadline;
}

} // namespace engine
