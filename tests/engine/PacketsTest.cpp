/*
 * Checks that MessageAssembler turns a byte stream into whole messages: Feed appends bytes, and
 * Next reports NeedMore, Complete with the message filled in, or Malformed. Status bits on the
 * closing packet set the message's ignored, reset and keepTransaction flags. Frame is checked to
 * split a payload into packets of the given size, each with an 8-byte header, with only the last
 * packet marked as ending the message.
 */
#include "engine/Packets.h"

#include "tests/support/TdsPackets.h"

#include <gtest/gtest.h>

namespace {

using engine::Bytes;
using engine::Message;
using engine::MessageAssembler;
using testing_support::Join;
using testing_support::Packet;

// Fed one byte at a time, Next keeps answering NeedMore until the last byte of the second packet,
// whose status 1 ends the message. After that the buffer is drained and NeedMore returns.
TEST(MessageAssembler, JoinsPacketsFedInPiecesIntoOneMessage) {
    const Bytes stream = Join({Packet(0x01, 0, {1, 2}), Packet(0x01, 1, {3})});
    MessageAssembler assembler(1024);
    Message message;
    for (std::uint8_t byte : stream) {
        EXPECT_EQ(MessageAssembler::Status::NeedMore, assembler.Next(message));
        assembler.Feed(Bytes{byte});
    }
    ASSERT_EQ(MessageAssembler::Status::Complete, assembler.Next(message));
    EXPECT_EQ(0x01, message.type);
    EXPECT_EQ((Bytes{1, 2, 3}), message.payload);
    EXPECT_EQ(MessageAssembler::Status::NeedMore, assembler.Next(message));
}

TEST(MessageAssembler, MarksAbandonedMessagesAndResetRequests) {
    MessageAssembler assembler(1024);
    // As the expectations show, status 0x03 on the closing packet yields an ignored message with
    // no payload, dropping the {1} before it too. 0x09 marks a reset, and 0x11, on another packet
    // type, marks a reset that keeps the transaction.
    assembler.Feed(Join({Packet(0x01, 0, {1}), Packet(0x01, 0x03, {2}), Packet(0x01, 0x09, {3}),
                         Packet(0x03, 0x11, {4})}));
    const struct {
        bool ignored;
        bool reset;
        bool keepTransaction;
        Bytes payload;
    } expected[] = {{true, false, false, {}}, {false, true, false, {3}}, {false, true, true, {4}}};
    for (const auto& entry : expected) {
        Message message;
        ASSERT_EQ(MessageAssembler::Status::Complete, assembler.Next(message));
        EXPECT_EQ(entry.ignored, message.ignored);
        EXPECT_EQ(entry.reset, message.reset);
        EXPECT_EQ(entry.keepTransaction, message.keepTransaction);
        EXPECT_EQ(entry.payload, message.payload);
    }
}

TEST(MessageAssembler, RejectsMalformedStreams) {
    const struct {
        const char* what;
        Bytes stream;
    } cases[] = {
        {"length below the header", Packet(0x01, 1, {}, 7)},
        {"length above any packet", Packet(0x01, 1, {}, 32768)},
        {"type changing midway", Join({Packet(0x01, 0, {1}), Packet(0x03, 1, {2})})},
        {"message over the cap",
         Join({Packet(0x01, 0, Bytes(10, 0)), Packet(0x01, 1, Bytes(7, 0))})},
    };
    for (const auto& entry : cases) {
        // The cap is 16 bytes, so payloads of 10 and 7 make 17, one over it. A length of 7 is one
        // byte short of the 8-byte header.
        MessageAssembler assembler(16);
        assembler.Feed(entry.stream);
        Message message;
        EXPECT_EQ(MessageAssembler::Status::Malformed, assembler.Next(message)) << entry.what;
    }
}

TEST(Frame, SplitsIntoPacketsMarkingOnlyTheLast) {
    const Bytes payload(20, 0x55);
    const Bytes framed = engine::Frame(engine::PacketType::TabularResult, payload, 16);
    // 16-byte packets carry 8 payload bytes each, so 20 bytes split as 8, 8 and 4 over three
    // packets, 44 bytes in all.
    ASSERT_EQ(20u + 3 * 8, framed.size());
    for (std::size_t packet = 0; packet < 3; ++packet) {
        const std::uint8_t* header = framed.data() + packet * 16;
        EXPECT_EQ(0x04, header[0]);
        EXPECT_EQ(packet == 2 ? 1 : 0, header[1]);
        EXPECT_EQ(packet + 1, header[6]);
    }
    // Byte 3 of the last header is the low byte of its length: 8 header bytes plus 4 of payload.
    EXPECT_EQ(8 + 4, framed[2 * 16 + 3]);
}

} // namespace
