// The engine's session fed one client connection's bytes from the first byte on, as the
// engine's connection loop feeds it without the socket and TLS: PRELOGIN, LOGIN7, then SQL
// batches, remote procedure calls, Transaction Manager requests and attentions, framed into
// packets. Every reply must be one whole message of result packets; every one but the
// answer to an accepted PRELOGIN ends with a final DONE.
#include "engine/Session.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <unistd.h>

namespace {

using engine::Bytes;
using engine::MessageAssembler;

// What the engine takes as one request at most.
constexpr std::size_t maxMessageSize = std::size_t{1} << 20;
constexpr std::uint16_t processId = 51;

class NoWait : public engine::Pause {
public:
    bool Wait(std::chrono::milliseconds) override { return true; }
};

// A data folder of this process, emptied again after each input that restored a database so
// that every input meets the same engine; drive C holds zabo.bak.
class Engine {
public:
    Engine()
        : m_folder(std::filesystem::temp_directory_path() /
                   ("session-fuzz-" + std::to_string(getpid()))) {
        Reopen();
    }
    ~Engine() {
        m_commands.reset();
        m_data.reset();
        std::filesystem::remove_all(m_folder);
    }

    engine::CommandRunner& Commands() { return *m_commands; }
    void Forget() {
        if (!m_data->Names().empty())
            Reopen();
    }

private:
    void Reopen() {
        m_commands.reset();
        m_data.reset();
        std::filesystem::remove_all(m_folder);
        m_data.emplace(m_folder);
        m_commands.emplace(*m_data, platform::DriveMap(DRIVE_C), "version");
    }

    std::filesystem::path m_folder;
    std::optional<engine::DataFolder> m_data;
    std::optional<engine::CommandRunner> m_commands;
};

[[noreturn]] void Fail(const char* what) {
    std::cerr << "session_fuzz: " << what << "\n";
    std::abort();
}

// A DONE, DONEPROC or DONEINPROC of this many bytes (13 from TDS 7.2 on, 9 before) ending
// the reply, without the bit that says more follows.
bool EndsWithFinalDone(const Bytes& payload, std::size_t doneSize) {
    if (payload.size() < doneSize)
        return false;
    const std::uint8_t token = payload[payload.size() - doneSize];
    const std::uint8_t status = payload[payload.size() - doneSize + 1];
    return (token == 0xFD || token == 0xFE || token == 0xFF) && (status & 0x01) == 0;
}

void CheckReply(const engine::Session::Reply& reply, bool tokens) {
    if (reply.bytes.empty()) {
        if (!reply.hangUp)
            Fail("an empty reply on a connection that stays open");
        return;
    }
    MessageAssembler client(maxMessageSize);
    client.Feed(reply.bytes);
    engine::Message message;
    if (client.Next(message) != MessageAssembler::Status::Complete || client.Pending())
        Fail("a reply that is not exactly one whole message");
    if (message.type != static_cast<std::uint8_t>(engine::PacketType::TabularResult))
        Fail("a reply that is no tabular result");
    if (reply.bytes[4] != processId >> 8 || reply.bytes[5] != (processId & 0xFF))
        Fail("a reply without the connection's process id");
    if (tokens && !EndsWithFinalDone(message.payload, 13) && !EndsWithFinalDone(message.payload, 9))
        Fail("a reply that does not end with a final DONE");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Engine engine;
    static const engine::SessionSettings settings{"sa", "tulip", "VM\\home"};
    NoWait pause;
    engine::Session session(settings, engine.Commands(), pause, processId);
    MessageAssembler assembler(maxMessageSize);
    assembler.Feed({data, size});
    engine::Message message;
    while (assembler.Next(message) == MessageAssembler::Status::Complete) {
        const bool answersPrelogin =
            !session.LoggedIn() &&
            message.type == static_cast<std::uint8_t>(engine::PacketType::Prelogin);
        const engine::Session::Reply reply = session.Handle(message);
        CheckReply(reply, !answersPrelogin || reply.hangUp);
        if (reply.hangUp)
            break;
    }
    engine.Forget();
    return 0;
}
