/*
 * Collects one valid request of each kind the engine takes, as a packet type and a payload, for
 * the mutation test to start from. Batches come from BatchPayload over a list of SQL texts. RPC
 * requests come from RpcPayload, with parameters built by TextParameter or laid out byte by byte.
 * The login comes from Login7Payload with the database set to master.
 */
#include "tests/engine/RequestSeeds.h"

#include "tests/engine/RawTdsClient.h"

namespace testing_support {

std::vector<RequestSeed> RequestSeeds() {
    using engine::Bytes;
    using engine::PacketType;
    std::vector<RequestSeed> seeds = {
        {PacketType::Prelogin,
         {0x00, 0x00, 0x0B, 0x00, 0x06, 0x01, 0x00, 0x11, 0x00, 0x01, 0xFF, 15, 0, 0, 0, 0, 0, 0}},
        {PacketType::Login7, Login7Payload("sa", "tulip", "master")},
        {PacketType::Attention, {}},
        {PacketType::TransactionManager,
         [] {
             Bytes tm = BatchPayload("");
             // A transaction manager request is the empty batch's ALL_HEADERS followed by its own
             // bytes.
             tm.insert(tm.end(), {7, 0, 0, 1, 0, 0});
             return tm;
         }()},
    };
    for (const char* sql :
         {"SELECT name FROM sys.databases", "SELECT @@VERSION; USE master", "SELECT N'x' AS y",
          "SET NOCOUNT ON SET ANSI_NULLS, ANSI_PADDING OFF SET LANGUAGE us_english",
          "BEGIN TRAN x SELECT @@TRANCOUNT COMMIT", "WAITFOR DELAY '00:00:00.010'",
          "RESTORE DATABASE zabo FROM DISK = 'C:\\missing.bak'", "/* c */ SELECT -1 -- d"})
        seeds.push_back({PacketType::SqlBatch, BatchPayload(sql)});
    Bytes prepexec = {0, 0x01, 0x26, 4, 0};
    // Two text parameters follow the leading bytes, one after the other.
    for (const Bytes& part : {TextParameter("@a int"), TextParameter("SELECT @a")})
        prepexec.insert(prepexec.end(), part.begin(), part.end());
    prepexec.insert(prepexec.end(), {0, 0, 0x38, 9, 0, 0, 0});
    seeds.push_back({PacketType::Rpc, RpcPayload(13, prepexec)});
    Bytes executesql = TextParameter("SELECT @p", 0x63);
    // The two zero bytes go right after the name, status and type bytes, so the length field that
    // follows is four bytes wide.
    executesql.insert(executesql.begin() + 3, {0, 0}); // ntext has a four-byte maximum length
    seeds.push_back({PacketType::Rpc, RpcPayload(10, executesql)});
    seeds.push_back({PacketType::Rpc, RpcPayload(12, {0, 0, 0x26, 4, 4, 1, 0, 0, 0})});
    return seeds;
}

} // namespace testing_support
