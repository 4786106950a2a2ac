/*
 * Carries one client's bytes between the socket and the message assembler, decrypting on the way
 * in and encrypting on the way out once a TLS channel is installed. Read waits for data, tells the
 * watch, receives into the fixed buffer and feeds the assembler. StartTls drives the handshake
 * from PRELOGIN messages the assembler yields. ClientPause lets a waiting statement end early when
 * input is already pending or arrives.
 */
#include "engine/ClientStream.h"

namespace engine {

namespace {

// Watches only this one socket. The result is true only for a Readable outcome, so a timeout or an
// error counts as quiet.
bool ReadableWithin(platform::SocketHandle socket, std::chrono::milliseconds time) {
    platform::Watched client{socket};
    return platform::WaitReadable(std::span(&client, 1), static_cast<int>(time.count())) ==
           platform::WaitOutcome::Readable;
}

} // namespace

bool ClientPause::Wait(std::chrono::milliseconds time) {
    // Bytes already buffered in the assembler count as client activity and end the pause at once,
    // without polling. True means the whole time passed in silence.
    return !m_assembler.Pending() && !ReadableWithin(m_socket, time);
}

bool ClientStream::Read(Deadline deadline) {
    m_watch.Waiting();
    if (deadline) {
        // Rounding up makes a deadline 0.4 ms away wait 1 ms rather than 0. A deadline already
        // passed gives zero or less and fails at once.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            *deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !ReadableWithin(m_socket, left))
            return false;
        // A client still logging in, which the accept loop may end while it is silent, is
        // heard from while what came is unread: it never looks silent with nothing sent.
        if (!m_watch.Arrived())
            return false;
    }
    // Zero means the peer closed the connection and a negative count means a failure; both end the
    // read. Without a deadline, the watch is told of arrival only after bytes actually came.
    const std::ptrdiff_t count = platform::Receive(m_socket, m_buffer);
    if (count <= 0 || (!deadline && !m_watch.Arrived()))
        return false;
    return Feed(std::span(m_buffer, static_cast<std::size_t>(count)));
}

bool ClientStream::Send(const Bytes& bytes) {
    if (!m_tls)
        return platform::SendAll(m_socket, bytes);
    const auto records = m_tls->Encrypt(bytes);
    return records && platform::SendAll(m_socket, *records);
}

bool ClientStream::StartTls(const TlsCredentials& credentials, Deadline deadline) {
    // The channel becomes m_tls only on Done, so a failed handshake leaves the stream in the
    // clear.
    auto channel = std::make_unique<TlsChannel>(credentials);
    for (;;) {
        Message message;
        const auto status = m_assembler.Next(message);
        if (status == MessageAssembler::Status::Malformed)
            return false;
        if (status == MessageAssembler::Status::NeedMore) {
            if (!Read(deadline))
                return false;
            continue;
        }
        if (message.type != static_cast<std::uint8_t>(PacketType::Prelogin))
            return false;
        const auto progress = channel->Handshake(message.payload);
        const Bytes answer = channel->TakeOutgoing();
        // Handshake output is sent before the Failed check, so whatever the channel produced still
        // reaches the client.
        if (!answer.empty() &&
            !platform::SendAll(m_socket, Frame(PacketType::Prelogin, answer, defaultPacketSize)))
            return false;
        if (progress == TlsChannel::Progress::Failed)
            return false;
        if (progress == TlsChannel::Progress::Done) {
            m_tls = std::move(channel);
            // Whatever the assembler held beyond the handshake is taken back and passed through
            // Feed, which now decrypts it because m_tls is set.
            return Feed(m_assembler.TakePending());
        }
    }
}

bool ClientStream::Feed(std::span<const std::uint8_t> bytes) {
    if (!m_tls) {
        m_assembler.Feed(bytes);
        return true;
    }
    Bytes plain;
    // On a decryption failure nothing from this read reaches the assembler, and the caller ends
    // the connection.
    if (!m_tls->Decrypt(bytes, plain))
        return false;
    m_assembler.Feed(plain);
    return true;
}

} // namespace engine
