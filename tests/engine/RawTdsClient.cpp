/*
 * Builds request payloads by hand, reads the leading tokens of replies, and drives a blocking
 * loopback connection for tests. Sends go through Frame at the default packet size. Replies are
 * read through one MessageAssembler kept for the connection's whole life, so bytes of a later
 * message stay buffered for the next Receive. Login sends PRELOGIN and waits for any reply, then
 * sends LOGIN7 and reports whether the reply carried LOGINACK.
 */
#include "tests/engine/RawTdsClient.h"

#include "engine/Login7.h"
#include "engine/Utf16.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {
namespace {

constexpr int receiveTimeoutMs = 5000;

} // namespace

engine::Bytes Login7Payload(const std::string& user, const std::string& password,
                            const std::string& database) {
    // The variable fields in LOGIN7's order: host, user, password, application, server,
    // extension, library, language, database.
    const std::string fields[] = {"testhost", user,  password, "test",  "127.0.0.1",
                                  "",         "raw", "",       database};
    // The fixed part before the variable data is 94 bytes: 36 of 32-bit fields, 36 of offset and
    // length pairs for nine fields, 6 of client id, 12 of three more 32-bit fields and 4 of long
    // SSPI.
    constexpr std::size_t fixedSize = 94;
    engine::ByteWriter variable;
    engine::ByteWriter offsets;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        engine::Bytes text = engine::Utf8ToUtf16Le(fields[i]);
        // Only the password, the third field, is scrambled, byte by byte over its UTF-16LE form.
        if (i == 2)
            for (std::uint8_t& byte : text)
                byte = engine::ObfuscatePasswordByte(byte);
        // Each offset counts from the payload's start, and each length is in UTF-16 units rather
        // than bytes. An empty field gets the current offset and length 0.
        offsets.U16Le(static_cast<std::uint16_t>(fixedSize + variable.Size()));
        offsets.U16Le(static_cast<std::uint16_t>(text.size() / 2));
        variable.Append(text);
    }
    engine::ByteWriter out;
    out.U32Le(static_cast<std::uint32_t>(fixedSize + variable.Size()));
    out.U32Le(0x74000004); // TDS 7.4
    out.U32Le(4096);       // packet size
    for (int i = 0; i < 5; ++i)
        out.U32Le(0); // client version, process, connection, option and type flags, time zone
    out.U32Le(0x0409);
    out.Append(offsets.Data());
    for (int i = 0; i < 6; ++i)
        out.U8(0); // client id
    for (int i = 0; i < 3; ++i)
        out.U32Le(0); // SSPI, attached file, change password
    out.U32Le(0);     // long SSPI
    out.Append(variable.Data());
    return out.Take();
}

engine::Bytes BatchPayload(const std::string& sql) {
    engine::ByteWriter out;
    // The total of 22 is its own 4 bytes plus one 18-byte header: 4 bytes of length, 2 of type, 8
    // of descriptor and 4 more.
    out.U32Le(22); // ALL_HEADERS: total length, then one transaction descriptor header
    out.U32Le(18);
    out.U16Le(2);
    out.U64Le(0);
    out.U32Le(1);
    out.Append(engine::Utf8ToUtf16Le(sql));
    return out.Take();
}

engine::Bytes RpcPayload(std::uint16_t procedureId, const engine::Bytes& parameters) {
    // The empty batch supplies only ALL_HEADERS. Then come 0xFFFF, the id in little-endian order
    // and two zero bytes.
    engine::Bytes payload = BatchPayload("");
    payload.insert(payload.end(), {0xFF, 0xFF, static_cast<std::uint8_t>(procedureId),
                                   static_cast<std::uint8_t>(procedureId >> 8), 0, 0});
    payload.insert(payload.end(), parameters.begin(), parameters.end());
    return payload;
}

engine::Bytes TextParameter(const std::string& text, std::uint8_t type) {
    const engine::Bytes units = engine::Utf8ToUtf16Le(text);
    engine::ByteWriter out;
    out.U8(0); // no name
    out.U8(0); // no status flags
    out.U8(type);
    out.U16Le(8000);                                         // the type's largest length in bytes
    out.Append(engine::Bytes{0x09, 0x04, 0xD0, 0x00, 0x34}); // the collation
    // The actual length is in bytes, so "ab" is sent as 4.
    out.U16Le(static_cast<std::uint16_t>(units.size()));
    out.Append(units);
    return out.Take();
}

// Walks tokens from the start. The DONE variants 0xFD, 0xFE and 0xFF are skipped over their fixed
// 12 bytes, while 0xAA, 0xAB, 0xAD and 0xE3 carry a 16-bit length and are taken whole. Any other
// token, a truncated body or a zero length ends the scan, so later tokens go unread. For 0xAA and
// 0xAB, the first four body bytes give the message number.
ReplySummary Summarize(const engine::Bytes& reply) {
    ReplySummary summary;
    engine::ByteReader reader(reply);
    while (const auto token = reader.U8()) {
        if (*token == 0xFD || *token == 0xFE || *token == 0xFF) {
            if (!reader.Take(12))
                break;
            continue;
        }
        if (*token != 0xAA && *token != 0xAB && *token != 0xAD && *token != 0xE3)
            break;
        const auto length = reader.U16Le();
        const auto body = length ? reader.Take(*length) : std::nullopt;
        if (!body)
            break;
        if (*token == 0xAD)
            summary.loginAck = true;
        if ((*token == 0xAA || *token == 0xAB) && body->size() >= 4)
            summary.messages.push_back(
                static_cast<std::int32_t>(*engine::ByteReader(*body).U32Le()));
    }
    return summary;
}

RawTdsClient::RawTdsClient(std::uint16_t port) {
    // Throws when the socket cannot be created or the connect to loopback fails.
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to 127.0.0.1 port " + std::to_string(port));
}

RawTdsClient::~RawTdsClient() {
    ::close(m_fd);
}

void RawTdsClient::SendRaw(const engine::Bytes& bytes) {
    // A peer that hung up already makes sends fail; tests look at HungUp for that.
    ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void RawTdsClient::Send(engine::PacketType type, const engine::Bytes& payload) {
    SendRaw(engine::Frame(type, payload, engine::defaultPacketSize));
}

std::optional<engine::Bytes> RawTdsClient::Receive() {
    engine::Message message;
    // A message already buffered from an earlier read is returned without polling. Otherwise each
    // pass waits up to five seconds for data and gives up on silence, an error or the peer
    // closing.
    while (m_assembler.Next(message) != engine::MessageAssembler::Status::Complete) {
        pollfd readable{m_fd, POLLIN, 0};
        if (::poll(&readable, 1, receiveTimeoutMs) <= 0)
            return std::nullopt;
        std::uint8_t buffer[65536];
        const ssize_t count = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (count <= 0)
            return std::nullopt;
        m_assembler.Feed(std::span(buffer, static_cast<std::size_t>(count)));
    }
    return message.payload;
}

// Discards whatever the engine still sends. A recv of 0 or an error means it hung up, while a poll
// that times out means it has not. Each poll gets the full wait, so a steady stream of data can
// stretch the total past within.
bool RawTdsClient::HungUp(std::chrono::milliseconds within) {
    for (;;) {
        pollfd readable{m_fd, POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(within.count())) <= 0)
            return false;
        std::uint8_t buffer[4096];
        const ssize_t count = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (count <= 0)
            return true;
    }
}

bool RawTdsClient::Login(const std::string& user, const std::string& password) {
    // Sends a one-byte PRELOGIN payload; any reply at all is taken as enough to go on.
    Send(engine::PacketType::Prelogin, {0xFF});
    if (!Receive())
        return false;
    Send(engine::PacketType::Login7, Login7Payload(user, password));
    const auto reply = Receive();
    return reply && Summarize(*reply).loginAck;
}

} // namespace testing_support
