// The engine's reply to a client it has no room for, given any bytes such a client sends:
// each whole request gets a PRELOGIN answer without encryption, or for a LOGIN7 the error
// 17809 and nothing else, or for any other request nothing; every reply is one whole
// message of the server's packet type.
#include "engine/Packets.h"
#include "engine/Refusals.h"
#include "tests/engine/RawTdsClient.h"

#include <cstdlib>
#include <iostream>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::cerr << "refusal_reply_fuzz: " << what << "\n";
    std::abort();
}

// The reply, taken apart again as a client would: one whole message of results.
engine::Message Reassembled(const engine::Bytes& reply) {
    engine::MessageAssembler assembler(1 << 20);
    assembler.Feed(reply);
    engine::Message message;
    if (assembler.Next(message) != engine::MessageAssembler::Status::Complete ||
        assembler.Pending())
        Fail("a reply that is not one whole message");
    if (message.type != static_cast<std::uint8_t>(engine::PacketType::TabularResult))
        Fail("a reply of another packet type");
    return message;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // As the refusals read it: at most a small request.
    engine::MessageAssembler requests(16384);
    requests.Feed({data, size});
    engine::Message request;
    while (requests.Next(request) == engine::MessageAssembler::Status::Complete) {
        const engine::Bytes reply = engine::RefusalReply(request, 19, "SETUPBOX\\home");
        const auto type = static_cast<engine::PacketType>(request.type);
        if (type != engine::PacketType::Prelogin && type != engine::PacketType::Login7) {
            if (!reply.empty())
                Fail("a reply to a request that is neither PRELOGIN nor LOGIN7");
            continue;
        }
        const engine::Message answer = Reassembled(reply);
        if (type == engine::PacketType::Login7) {
            const auto summary = testing_support::Summarize(answer.payload);
            if (summary.loginAck || summary.messages != std::vector<std::int32_t>{17809})
                Fail("a LOGIN7 answered other than with 17809 alone");
        }
    }
    return 0;
}
