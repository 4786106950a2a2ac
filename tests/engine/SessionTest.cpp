/*
 * Drives engine::Session directly, with no sockets, by handing it Message requests and searching
 * the bytes of its replies for TDS tokens. The fixture builds one session over an empty data
 * folder with fixed credentials and process id 51. Send records whether the session hung up and
 * what the first packet's header held, and returns the payload after that header. Most tests log
 * in with Login7 first and then follow one connection's state across requests: transactions,
 * NOCOUNT, FMTONLY, resets and prepared handles. One test uses ConnectionState and TokenWriter
 * alone to reach the nesting limit.
 */
#include "engine/Session.h"

#include "engine/Utf16.h"
#include "tests/engine/RawTdsClient.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Bytes;
using engine::Message;
using engine::PacketType;
using engine::Session;
using testing_support::BatchPayload;
using testing_support::Login7Payload;
using testing_support::RpcPayload;
using testing_support::TextParameter;

// Only the type and payload are set; tests set ignored or reset on the result themselves.
Message Request(PacketType type, Bytes payload) {
    return {static_cast<std::uint8_t>(type), std::move(payload)};
}

// A wait that is either over at once or interrupted at once.
class FakePause : public engine::Pause {
public:
    // Returns at once, with the negation of interrupted, so a wait never takes time here.
    bool Wait(std::chrono::milliseconds) override { return !interrupted; }
    bool interrupted = false;
};

// A session over an empty data folder, and the payload of each reply.
class SessionTest : public testing::Test {
protected:
    Bytes Send(const Message& request) {
        const Session::Reply reply = m_session.Handle(request);
        m_hungUp = reply.hangUp;
        // Keeps at most the first 8 bytes, the TDS packet header, so an empty or short reply is
        // never read past its end.
        m_header.assign(reply.bytes.begin(),
                        reply.bytes.begin() + std::min<std::size_t>(8, reply.bytes.size()));
        // One packet is enough for the small replies here: drop its header.
        return reply.bytes.size() > 8 ? Bytes(reply.bytes.begin() + 8, reply.bytes.end()) : Bytes{};
    }

    testing_support::TempDir m_folder;
    engine::DataFolder m_data{m_folder / "data"};
    engine::CommandRunner m_commands{m_data, platform::DriveMap("/c"), "version"};
    engine::SessionSettings m_settings{"sa", "tulip", "VM\\home"};
    FakePause m_pause;
    // 51 is the process id every reply header carries, which shows as 0x33 in header byte 5.
    Session m_session{m_settings, m_commands, m_pause, 51};
    bool m_hungUp = false;
    Bytes m_header; // of the last reply's first packet
};

bool Contains(const Bytes& reply, const Bytes& part) {
    return std::search(reply.begin(), reply.end(), part.begin(), part.end()) != reply.end();
}

// The final DONE of a TDS 7.4 reply: token, status, command, row count.
Bytes FinalDone(std::uint16_t status) {
    // Thirteen bytes: token 0xFD, the status low byte first, a command of 0 and an eight-byte row
    // count of 0.
    return {0xFD,
            static_cast<std::uint8_t>(status),
            static_cast<std::uint8_t>(status >> 8),
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0};
}

TEST_F(SessionTest, SpeaksTheOlderLayoutWithATds71Client) {
    Bytes login = Login7Payload("sa", "tulip");
    login[4] = 0x01; // TDS 7.1 as LOGIN7 states it: 0x71000001, little-endian
    login[7] = 0x71;
    const Bytes ack = Send(Request(PacketType::Login7, login));
    const Bytes version71 = {0x71, 0x00, 0x00, 0x01};
    // The LOGINACK must echo the 7.1 version bytes.
    EXPECT_NE(ack.end(), std::search(ack.begin(), ack.end(), version71.begin(), version71.end()));
    // No ALL_HEADERS before the text, and a four-byte row count in DONE.
    const Bytes reply =
        Send(Request(PacketType::SqlBatch, engine::Utf8ToUtf16Le("SELECT @@VERSION")));
    ASSERT_GE(reply.size(), 9u);
    // The 7.1 DONE: status 0x0010 (count), command 0x00C1, then a four-byte row count holding 1.
    // That is nine bytes, where 7.4 sends thirteen.
    EXPECT_EQ((Bytes{0xFD, 0x10, 0x00, 0xC1, 0x00, 0x01, 0, 0, 0}),
              Bytes(reply.end() - 9, reply.end()));
    EXPECT_FALSE(m_hungUp);
}

TEST_F(SessionTest, HangsUpOnRequestsOutOfOrderOrMalformed) {
    // ALL_HEADERS whose total length claims 0xFFFF bytes, far more than the six bytes of this
    // batch.
    const Bytes badHeaders = {0xFF, 0xFF, 0, 0, 'x', 0};
    const struct {
        const char* what;
        std::vector<Message> requests;
    } cases[] = {
        {"batch before login", {Request(PacketType::SqlBatch, BatchPayload("SELECT @@VERSION"))}},
        {"attention before login", {Request(PacketType::Attention, {})}},
        {"legacy login", {Request(PacketType::LegacyLogin, Bytes(600, 0))}},
        {"short login", {Request(PacketType::Login7, Bytes(71, 0))}},
        {"login of an old version",
         {Request(PacketType::Login7,
                  [] {
                      Bytes login = Login7Payload("sa", "tulip");
                      login[7] = 0x70;
                      // Version 7.0 in the field's high byte; ExplainsWhyItHangsUpOnAnOldClient
                      // shows that such a login also gets message 4002.
                      login[4] = 0;
                      return login;
                  }())}},
        {"prelogin without terminator",
         {Request(PacketType::Prelogin, {0x00, 0x00, 0x06, 0x00, 0x06})}},
        {"second login",
         {Request(PacketType::Login7, Login7Payload("sa", "tulip")),
          Request(PacketType::Login7, Login7Payload("sa", "tulip"))}},
        {"headers longer than the batch",
         {Request(PacketType::Login7, Login7Payload("sa", "tulip")),
          Request(PacketType::SqlBatch, badHeaders)}},
    };
    for (const auto& entry : cases) {
        // A fresh session for each case, so an earlier case's login cannot make a later request
        // valid.
        Session session(m_settings, m_commands, m_pause, 51);
        bool hungUp = false;
        for (const Message& request : entry.requests)
            hungUp = session.Handle(request).hangUp;
        EXPECT_TRUE(hungUp) << entry.what;
    }
}

TEST_F(SessionTest, AcknowledgesAbandonedRequestsAndRefusesUnknownPacketsWithAMessage) {
    Send(Request(PacketType::Login7, Login7Payload("sa", "tulip")));
    EXPECT_EQ(0x33, m_header.at(5)) << "the connection's process id, 51, in every header";
    Message abandoned = Request(PacketType::SqlBatch, {});
    // For a request the client abandoned, only a DONE with status 0x20 comes back, the attention
    // acknowledgement bit in TDS.
    abandoned.ignored = true;
    EXPECT_EQ(FinalDone(0x20), Send(abandoned));
    // 0x77 is no packet type the session knows. It answers with message 4002 and keeps the
    // connection, as the next batch shows.
    const Bytes unknown = Send(Request(static_cast<PacketType>(0x77), {1, 2, 3}));
    EXPECT_EQ(std::vector<std::int32_t>{4002}, testing_support::Summarize(unknown).messages);
    EXPECT_FALSE(m_hungUp);
    const Bytes answer = Send(Request(PacketType::SqlBatch, BatchPayload("SELECT 7")));
    // The ROW token, then the int's length 4, then 7 with its low byte first.
    EXPECT_TRUE(Contains(answer, {0xD1, 4, 7, 0, 0, 0})) << "a row holding the int 7";
}

TEST_F(SessionTest, ExplainsWhyItHangsUpOnAnOldClient) {
    Bytes login = Login7Payload("sa", "tulip");
    login[7] = 0x70; // TDS 7.0
    login[4] = 0;
    const Bytes reply = Send(Request(PacketType::Login7, login));
    EXPECT_TRUE(m_hungUp);
    EXPECT_EQ(std::vector<std::int32_t>{4002}, testing_support::Summarize(reply).messages);
}

TEST_F(SessionTest, ReportsTransactionsAndNoCountAsTheServerDoes) {
    Send(Request(PacketType::Login7, Login7Payload("sa", "tulip")));
    // ENVCHANGE begin: type 8, the new descriptor of eight bytes, no old one.
    const Bytes began = Send(Request(PacketType::SqlBatch, BatchPayload("BEGIN TRAN")));
    // ENVCHANGE: token 0xE3, length 11 in two bytes, type 8, new length 8, descriptor 1 in eight
    // bytes, old length 0. That gives 1+1+8+1 = 11.
    EXPECT_TRUE(Contains(began, {0xE3, 11, 0, 8, 8, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    const Bytes nested = Send(Request(PacketType::SqlBatch, BatchPayload("begin transaction x")));
    // A nested begin only raises the count and sends no ENVCHANGE.
    EXPECT_FALSE(Contains(nested, {0xE3}));
    const Bytes committed = Send(Request(PacketType::SqlBatch, BatchPayload("COMMIT; COMMIT")));
    // The two commits end both levels. The commit ENVCHANGE, type 9, has new length 0 and then the
    // old descriptor 1.
    EXPECT_TRUE(Contains(committed, {0xE3, 11, 0, 9, 0, 8, 1, 0, 0, 0, 0, 0, 0, 0}));
    const Bytes extra = Send(Request(PacketType::SqlBatch, BatchPayload("ROLLBACK")));
    // ROLLBACK with no transaction open gives message 3903.
    EXPECT_EQ(std::vector<std::int32_t>{3903}, testing_support::Summarize(extra).messages);

    // Transaction Manager requests: begin (5), then rollback (8) without a new one.
    Bytes begin = BatchPayload("");
    // After the empty ALL_HEADERS comes the request type 5, low byte first, then two zero bytes.
    begin.insert(begin.end(), {5, 0, 0, 0});
    EXPECT_TRUE(Contains(Send(Request(PacketType::TransactionManager, begin)), {0xE3, 11, 0, 8}));
    Bytes rollback = BatchPayload("");
    rollback.insert(rollback.end(), {8, 0, 0, 0});
    EXPECT_TRUE(
        Contains(Send(Request(PacketType::TransactionManager, rollback)), {0xE3, 11, 0, 10}));

    const Bytes counted = Send(Request(PacketType::SqlBatch, BatchPayload("SELECT 1")));
    // The DONE of a counted SELECT: status 0x10, the row-count bit, then command 0xC1.
    EXPECT_TRUE(Contains(counted, {0xFD, 0x10, 0, 0xC1, 0}));
    const Bytes quiet =
        Send(Request(PacketType::SqlBatch, BatchPayload("SET NOCOUNT ON SELECT 1")));
    // The same DONE with status 0 once NOCOUNT is on, even within the same batch.
    EXPECT_TRUE(Contains(quiet, {0xFD, 0x00, 0, 0xC1, 0}));
}

TEST_F(SessionTest, DescribesQueriesWithoutRowsOrEffectsUnderFmtOnly) {
    // master in UTF-16LE, present only when the query's rows are sent.
    const Bytes master = {'m', 0, 'a', 0, 's', 0, 't', 0, 'e', 0, 'r', 0};
    // COLMETADATA with a column count of 1.
    const Bytes oneColumn = {0x81, 1, 0};
    // A ROW holding the int 0, which is what @@TRANCOUNT returns with no transaction open.
    const Bytes noTransactionRow = {0xD1, 4, 0, 0, 0, 0};
    const Bytes transactionBegun = {0xE3, 11, 0, 8};
    // A DONE with no count bit and a zero row count: under FMTONLY a SELECT is described but sends
    // no rows.
    const Bytes uncountedSelect = {0xFD, 0, 0, 0xC1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        const char* batch; // in this order, on one connection
        std::vector<Bytes> present;
        std::vector<Bytes> absent;
    };
    // Each case depends on the state the earlier ones left. FMTONLY is still on in the second
    // batch, which is why its BEGIN TRAN opens nothing and its query yields no row.
    const Case cases[] = {
        {"SET FMTONLY ON SELECT name FROM sys.databases", {oneColumn, uncountedSelect}, {master}},
        // Still on; the begin is not run, the query only described.
        {"BEGIN TRAN SELECT @@TRANCOUNT", {oneColumn}, {noTransactionRow, transactionBegun}},
        {"SET FMTONLY OFF SELECT @@TRANCOUNT", {noTransactionRow}, {}},
        {"SELECT name FROM sys.databases", {oneColumn, master}, {}},
    };
    Send(Request(PacketType::Login7, Login7Payload("sa", "tulip")));
    for (const Case& entry : cases) {
        const Bytes reply = Send(Request(PacketType::SqlBatch, BatchPayload(entry.batch)));
        // No batch in this sequence may produce an error or information message.
        EXPECT_TRUE(testing_support::Summarize(reply).messages.empty()) << entry.batch;
        for (const Bytes& part : entry.present)
            EXPECT_TRUE(Contains(reply, part)) << entry.batch;
        for (const Bytes& part : entry.absent)
            EXPECT_FALSE(Contains(reply, part)) << entry.batch;
    }
    // A reset turns it off as any other option.
    Send(Request(PacketType::SqlBatch, BatchPayload("SET FMTONLY ON")));
    Message reset = Request(PacketType::SqlBatch, BatchPayload("SELECT name FROM sys.databases"));
    // The reset turns FMTONLY off before the batch runs, so the database names come back.
    reset.reset = true;
    EXPECT_TRUE(Contains(Send(reset), master));
}

TEST(ConnectionState, RefusesABeginBeyondTheDeepestNestingAndKeepsTheCount) {
    using Kind = engine::TransactionStatement::Kind;
    // Process id 51 and, as the loop shows, a deepest nesting of 3.
    engine::ConnectionState state(51, 3);
    engine::TokenWriter out(engine::TdsVersion::V7_4, "VM\\home");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0, state.Transaction(Kind::Begin, out).status) << i;
    // Clears what the three begins wrote, so the summary below sees only the refusal's message.
    out.Take();
    EXPECT_EQ(engine::doneError, state.Transaction(Kind::Begin, out).status);
    // The refused begin leaves the count at 3.
    EXPECT_EQ(3, state.TransactionCount());
    EXPECT_EQ(std::vector<std::int32_t>{50000}, testing_support::Summarize(out.Take()).messages);
    // One level ended makes room for one more.
    EXPECT_EQ(0, state.Transaction(Kind::Commit, out).status);
    EXPECT_EQ(0, state.Transaction(Kind::Begin, out).status);
    EXPECT_EQ(3, state.TransactionCount());
}

TEST_F(SessionTest, ResetsTheConnectionWhenAsked) {
    Send(Request(PacketType::Login7, Login7Payload("sa", "tulip")));
    // NOCOUNT on and one open transaction, both of which the reset must undo.
    Send(Request(PacketType::SqlBatch, BatchPayload("SET NOCOUNT ON BEGIN TRAN")));
    Message reset = Request(PacketType::SqlBatch, BatchPayload("SELECT @@TRANCOUNT"));
    reset.reset = true;
    const Bytes reply = Send(reset);
    // ENVCHANGE type 18 with empty new and old values, hence length 3.
    EXPECT_TRUE(Contains(reply, {0xE3, 3, 0, 18, 0, 0})) << "the reset's acknowledgement";
    EXPECT_TRUE(Contains(reply, {0xE3, 11, 0, 10})) << "the open transaction rolled back";
    // The row with @@TRANCOUNT 0 and then a DONE with the count bit, since NOCOUNT is off again.
    EXPECT_TRUE(Contains(reply, {0xD1, 4, 0, 0, 0, 0, 0xFD, 0x10})) << "no transaction, counted";
}

TEST_F(SessionTest, RunsPreparedStatementsCalledByTheirIds) {
    Send(Request(PacketType::Login7, Login7Payload("sa", "tulip")));
    // sp_prepexec: the handle (an output int, still NULL), the declaration, the statement,
    // and the value of @a.
    Bytes parameters = {0, 0x01, 0x26, 4, 0};
    // The handle parameter above has an empty name, status 0x01 (output), type 0x26 (intn) of
    // maximum length 4 and actual length 0, which is NULL. The declaration and the statement
    // follow it as text.
    for (const char* text : {"@a int", "SELECT @a"}) {
        const Bytes parameter = TextParameter(text);
        parameters.insert(parameters.end(), parameter.begin(), parameter.end());
    }
    // @a: empty name, status 0, type 0x38 (int4), value 9 with its low byte first.
    parameters.insert(parameters.end(), {0, 0, 0x38, 9, 0, 0, 0});
    // Procedure id 13 is sp_prepexec.
    const Bytes executed = Send(Request(PacketType::Rpc, RpcPayload(13, parameters)));
    EXPECT_TRUE(Contains(executed, {0xD1, 4, 9, 0, 0, 0, 0xFF})) << "the row, then DONEINPROC";
    EXPECT_TRUE(Contains(executed, {0x79, 0, 0, 0, 0, 0xAC, 0, 0})) << "status and handle";
    // The handle's return value is intn with maximum length 4, length 4 and value 1. DONEPROC
    // (0xFE) with status 0 follows it.
    EXPECT_TRUE(Contains(executed, {0x26, 4, 4, 1, 0, 0, 0, 0xFE, 0, 0})) << "handle 1, DONEPROC";

    // sp_execute of that handle with a new value, then of a handle never prepared.
    const Bytes again = Send(
        Request(PacketType::Rpc, RpcPayload(12, {0, 0, 0x38, 1, 0, 0, 0, 0, 0, 0x38, 3, 0, 0, 0})));
    // Id 12 is sp_execute: handle 1 as int4, then @a as the int4 3, so the row holds 3.
    EXPECT_TRUE(Contains(again, {0xD1, 4, 3, 0, 0, 0, 0xFF}));
    // Handle 2 was never prepared, so message 8179 comes back.
    const Bytes unknown = Send(Request(PacketType::Rpc, RpcPayload(12, {0, 0, 0x38, 2, 0, 0, 0})));
    EXPECT_EQ(std::vector<std::int32_t>{8179}, testing_support::Summarize(unknown).messages);
    // Id 10, sp_executesql in TDS, with a parameter of type 0x22 (image), is refused with message
    // 8009, and the connection stays open.
    const Bytes badType = Send(Request(PacketType::Rpc, RpcPayload(10, {0, 0, 0x22, 0, 0})));
    EXPECT_EQ(std::vector<std::int32_t>{8009}, testing_support::Summarize(badType).messages);
    EXPECT_FALSE(m_hungUp);
}

TEST_F(SessionTest, StopsAClientThatPreparesWithoutEnd) {
    Send(Request(PacketType::Login7, Login7Payload("sa", "tulip")));
    // sp_prepare: the handle (output), the declaration, the statement.
    Bytes parameters = {0, 0x01, 0x26, 4, 0};
    // An empty declaration, since SELECT 1 takes no parameters.
    for (const char* text : {"", "SELECT 1"}) {
        const Bytes parameter = TextParameter(text);
        parameters.insert(parameters.end(), parameter.begin(), parameter.end());
    }
    const Message prepare = Request(PacketType::Rpc, RpcPayload(11, parameters));
    // The same prepare 4096 times, never unprepared: every one succeeds.
    for (int i = 0; i < 4096; ++i)
        ASSERT_TRUE(testing_support::Summarize(Send(prepare)).messages.empty()) << i;
    // The 4097th prepare is refused with message 701.
    EXPECT_EQ(std::vector<std::int32_t>{701}, testing_support::Summarize(Send(prepare)).messages);
}

TEST_F(SessionTest, AcknowledgesNoFeatureOfATds74Login) {
    Bytes login = Login7Payload("sa", "tulip");
    login[27] |= 0x10; // the client offers feature extensions
    const Bytes reply = Send(Request(PacketType::Login7, login));
    // FEATUREEXTACK (0xAE) followed at once by its terminator 0xFF acknowledges no feature; the
    // final DONE comes after it.
    Bytes ackThenDone = {0xAE, 0xFF};
    const Bytes done = FinalDone(0);
    ackThenDone.insert(ackThenDone.end(), done.begin(), done.end());
    EXPECT_TRUE(Contains(reply, ackThenDone));
}

} // namespace
