// The connection check's pre-login against the engine's own reading and answer: a request
// the engine takes, an answer the check takes, and nothing else taken for one.
#include "engine/Prelogin.h"
#include "platform/rules/network/PreLogin.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// Puts an 8-byte header before the payload: type, status 1, big-endian total length, then 0, 0, 1,
// 0; for example, a 5-byte payload gives length 13, bytes 0x00 0x0D.
std::string Packet(std::uint8_t type, const engine::Bytes& payload) {
    const std::size_t length = 8 + payload.size();
    std::string packet = {static_cast<char>(type),
                          1,
                          static_cast<char>(length >> 8),
                          static_cast<char>(length & 0xFF),
                          0,
                          0,
                          1,
                          0};
    return packet + std::string(payload.begin(), payload.end());
}

TEST(ClientPreLogin, TheEngineTakesTheRequestAsOneWithoutEncryption) {
    // The request's header length must match its size and its type must be 0x12. The engine must
    // read the payload after the header as asking for no encryption.
    const std::string request = prelogin::Request();
    ASSERT_EQ(prelogin::PacketLength(request), request.size());
    EXPECT_EQ(request[0], 0x12);
    const engine::Bytes payload(request.begin() + 8, request.end());
    EXPECT_EQ(engine::ParsePrelogin(payload), engine::Encryption::NotSupported);
}

TEST(ClientPreLogin, TakesOnlyAWholeTabularAnswerWithAVersion) {
    const std::string answer =
        Packet(0x04, engine::PreloginResponse(engine::Encryption::NotSupported));
    struct Case {
        const char* name;
        std::string packet;
        bool taken;
    };
    // Only the engine's own answer, whole and with nothing after it, is taken. Packets that are
    // cut short, have the wrong type 0x12, lack the 0xFF terminator, point an option past the
    // payload, lack a version, or are a bare header or HTTP text are all refused.
    const Case cases[] = {
        {"the engine's answer", answer, true},
        {"cut short", answer.substr(0, answer.size() - 1), false},
        {"with more after it", answer + "x", false},
        {"another packet type", Packet(0x12, engine::PreloginResponse(engine::Encryption::Off)),
         false},
        {"no terminator", Packet(0x04, {0x00, 0x00, 0x05, 0x00, 0x06}), false},
        {"an option past the payload", Packet(0x04, {0x00, 0x00, 0x06, 0x00, 0x06, 0xFF}), false},
        {"no version", Packet(0x04, {0x01, 0x00, 0x06, 0x00, 0x01, 0xFF, 0x02}), false},
        {"a header alone", answer.substr(0, 8), false},
        {"an HTTP server's words", "HTTP/1.1 400 Bad Request\r\n\r\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prelogin::IsAnswer(c.packet), c.taken) << c.name;
}

} // namespace
