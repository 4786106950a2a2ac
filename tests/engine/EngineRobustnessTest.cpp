#include "tests/engine/RawTdsClient.h"
#include "tests/support/EngineProcess.h"
#include "tests/support/TdsPackets.h"
#include "tests/support/Tsql.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Bytes;
using engine::PacketType;
using testing_support::BatchPayload;
using testing_support::EngineProcess;
using testing_support::Join;
using testing_support::Packet;
using testing_support::RawTdsClient;

// The reply to a batch ends with a final DONE: 0xFD and two zero status bytes, 13 bytes
// from the end in TDS 7.4.
bool EndsWithFinalDone(const Bytes& reply) {
    return reply.size() >= 13 && reply[reply.size() - 13] == 0xFD &&
           (reply[reply.size() - 12] & 0x01) == 0;
}

// Whether a logged-in client's query is answered in full.
bool Answers(RawTdsClient& client) {
    client.Send(PacketType::SqlBatch, BatchPayload("SELECT name FROM sys.databases"));
    const auto reply = client.Receive();
    return reply && EndsWithFinalDone(*reply);
}

TEST(EngineRobustness, HangsUpOnHostilePacketsAndServesOthers) {
    struct Case {
        const char* what;
        Bytes bytes;
        bool closeFirst; // the client gives up before the packet is complete
    };
    Bytes oversized;
    // A message that never ends: 40 packets of 32000 bytes without the end-of-message bit.
    for (int i = 0; i < 40; ++i)
        oversized = Join({oversized, Packet(0x01, 0, Bytes(32000 - 8, 0x41))});
    // Every field offset and length far outside the packet.
    const Bytes hugeLogin = Packet(0x10, 1, Bytes(94, 0xFF));
    const Case cases[] = {
        {"length shorter than the header", Packet(0x12, 1, {}, 4), false},
        {"length beyond any packet", Packet(0x12, 1, {}, 0xFFFF), false},
        {"unknown packet type", Packet(0x77, 1, {1, 2, 3, 4}), false},
        {"batch before login", Packet(0x01, 1, {1, 2, 3, 4}), false},
        {"login fields outside the packet", hugeLogin, false},
        {"oversized message", oversized, false},
        {"truncated packet", Packet(0x12, 1, {0, 0, 0}, 200), true},
    };
    EngineProcess engine;
    RawTdsClient bystander(engine.Port());
    ASSERT_TRUE(bystander.Login());
    for (const Case& entry : cases) {
        {
            RawTdsClient hostile(engine.Port());
            hostile.SendRaw(entry.bytes);
            if (!entry.closeFirst) {
                EXPECT_TRUE(hostile.HungUp()) << entry.what;
            }
        }
        ASSERT_TRUE(Answers(bystander)) << entry.what;
    }
    // A clean exit: under the sanitizers, any memory error would have shown here.
    EXPECT_EQ(0, engine.Stop()) << engine.Output();
}

TEST(EngineRobustness, DropsAClientThatTricklesPastTheLoginDeadline) {
    testing_support::EngineProcessOptions options;
    options.loginTimeoutSeconds = 1;
    EngineProcess engine(options);
    RawTdsClient slow(engine.Port());
    // A PRELOGIN of 200 bytes, one byte every 200 ms: each byte comes well within a second
    // of the last, but the whole would take 40 s.
    const Bytes prelogin = Packet(0x12, 1, Bytes(192, 0xFF));
    bool hungUp = false;
    for (std::size_t i = 0; i < 30 && !hungUp; ++i) {
        slow.SendRaw({prelogin[i]});
        hungUp = slow.HungUp(std::chrono::milliseconds(200));
    }
    EXPECT_TRUE(hungUp);
    RawTdsClient prompt(engine.Port());
    EXPECT_TRUE(prompt.Login());
}

TEST(EngineRobustness, ClientsThatNeverLogInKeepNoOneOut) {
    // More than the engine has room for altogether, each stuck in the middle of a packet.
    EngineProcess engine;
    RawTdsClient bystander(engine.Port());
    ASSERT_TRUE(bystander.Login());
    std::vector<std::unique_ptr<RawTdsClient>> stuck;
    for (int i = 0; i < 520; ++i) {
        stuck.push_back(std::make_unique<RawTdsClient>(engine.Port()));
        stuck.back()->SendRaw({0x12});
    }
    for (int i = 0; i < 3; ++i) {
        RawTdsClient prompt(engine.Port());
        EXPECT_TRUE(prompt.Login()) << i;
    }
    // The oldest of them made way; the client that had logged in did not.
    EXPECT_TRUE(stuck.front()->HungUp());
    ASSERT_TRUE(Answers(bystander));
    stuck.clear();
    EXPECT_EQ(0, engine.Stop()) << engine.Output();
}

TEST(EngineRobustness, IdleLoggedInClientsKeepNoOneOut) {
    EngineProcess engine;
    std::vector<std::unique_ptr<RawTdsClient>> idle;
    for (int i = 0; i < 512; ++i) {
        idle.push_back(std::make_unique<RawTdsClient>(engine.Port()));
        ASSERT_TRUE(idle.back()->Login()) << i;
    }
    RawTdsClient prompt(engine.Port());
    ASSERT_TRUE(prompt.Login());
    EXPECT_TRUE(Answers(prompt));
    EXPECT_TRUE(Answers(*idle.front()));
    idle.clear();
    EXPECT_EQ(0, engine.Stop()) << engine.Output();
}

// The reply to a client's PRELOGIN and LOGIN7, as sa; nothing when the engine hangs up first.
std::optional<Bytes> LoginReply(RawTdsClient& client) {
    client.Send(PacketType::Prelogin, {0xFF});
    if (!client.Receive())
        return std::nullopt;
    client.Send(PacketType::Login7, testing_support::Login7Payload("sa", "tulip"));
    return client.Receive();
}

TEST(EngineRobustness, RefusesAtOnceWhenDescriptorsRunOutAndKeepsTheOthers) {
    testing_support::EngineProcessOptions options;
    options.descriptorLimit = 64;
    EngineProcess engine(options);
    std::vector<std::unique_ptr<RawTdsClient>> held;
    std::optional<Bytes> refusal;
    while (!refusal && held.size() < 64) {
        auto client = std::make_unique<RawTdsClient>(engine.Port());
        const auto reply = LoginReply(*client);
        ASSERT_TRUE(reply) << held.size();
        if (testing_support::Summarize(*reply).loginAck) {
            held.push_back(std::move(client));
        } else {
            refusal = reply;
            EXPECT_TRUE(client->HungUp());
        }
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(std::vector<std::int32_t>{17809}, testing_support::Summarize(*refusal).messages);
    // Clients that are refused but never ask, more than the descriptors kept back, make way
    // for the next one, oldest first.
    std::vector<std::unique_ptr<RawTdsClient>> silent;
    for (int i = 0; i < 40; ++i)
        silent.push_back(std::make_unique<RawTdsClient>(engine.Port()));
    RawTdsClient asking(engine.Port());
    const auto refusedAgain = LoginReply(asking);
    ASSERT_TRUE(refusedAgain);
    EXPECT_EQ(std::vector<std::int32_t>{17809}, testing_support::Summarize(*refusedAgain).messages);
    for (std::size_t i = 0; i < held.size(); ++i)
        EXPECT_TRUE(Answers(*held[i])) << i;
    // A client leaving makes room again, once the engine has seen it go.
    held.pop_back();
    bool admitted = false;
    for (int attempt = 0; attempt < 50 && !admitted; ++attempt) {
        RawTdsClient next(engine.Port());
        admitted = next.Login();
        if (!admitted)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(admitted);
    held.clear();
    EXPECT_EQ(0, engine.Stop()) << engine.Output();
}

TEST(EngineRobustness, ServesLoginsUnderALowDescriptorLimit) {
    // Limits at which a fixed reserve of descriptors would leave no room at all.
    for (const unsigned limit : {40u, 47u}) {
        testing_support::EngineProcessOptions options;
        options.descriptorLimit = limit;
        EngineProcess engine(options);
        std::vector<std::unique_ptr<RawTdsClient>> sessions;
        for (int i = 0; i < 4; ++i) {
            sessions.push_back(std::make_unique<RawTdsClient>(engine.Port()));
            EXPECT_TRUE(sessions.back()->Login()) << "limit " << limit << ", login " << i;
        }
        EXPECT_TRUE(Answers(*sessions.front())) << "limit " << limit;
        sessions.clear();
        EXPECT_EQ(0, engine.Stop()) << engine.Output();
    }
}

TEST(EngineRobustness, SilentClientsHoldingEveryDescriptorMakeWayForALogin) {
    testing_support::EngineProcessOptions options;
    options.descriptorLimit = 64;
    EngineProcess engine(options);
    RawTdsClient session(engine.Port());
    ASSERT_TRUE(session.Login());
    // More than the descriptors give room for, connected and never speaking.
    std::vector<std::unique_ptr<RawTdsClient>> silent;
    for (int i = 0; i < 40; ++i)
        silent.push_back(std::make_unique<RawTdsClient>(engine.Port()));
    // A newcomer may be refused while the engine still closes those it ended; the silent
    // ones alone would keep it out for their whole login time.
    bool admitted = false;
    for (int attempt = 0; attempt < 20 && !admitted; ++attempt) {
        RawTdsClient next(engine.Port());
        const auto reply = LoginReply(next);
        admitted = reply && testing_support::Summarize(*reply).loginAck;
        if (!admitted)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(admitted);
    // The oldest silent client made way; the session that had logged in did not.
    EXPECT_TRUE(silent.front()->HungUp());
    EXPECT_TRUE(Answers(session));
    silent.clear();
    EXPECT_EQ(0, engine.Stop()) << engine.Output();
}

TEST(EngineRobustness, EndsTheClientSilentLongestToMakeWayTellingItWhy) {
    EngineProcess engine;
    // The oldest connection, still sending, and the one silent longest after its PRELOGIN.
    RawTdsClient oldest(engine.Port());
    RawTdsClient silent(engine.Port());
    for (RawTdsClient* client : {&oldest, &silent}) {
        client->Send(PacketType::Prelogin, {0xFF});
        ASSERT_TRUE(client->Receive());
    }
    // Enough others to fill the room of connections logging in.
    std::vector<std::unique_ptr<RawTdsClient>> others;
    for (int i = 0; i < 62; ++i) {
        others.push_back(std::make_unique<RawTdsClient>(engine.Port()));
        others.back()->Send(PacketType::Prelogin, {0xFF});
        ASSERT_TRUE(others.back()->Receive()) << i;
    }
    const Bytes login =
        engine::Frame(PacketType::Login7, testing_support::Login7Payload("sa", "tulip"),
                      engine::defaultPacketSize);
    // Long enough for the engine to count the silent ones as stalled.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    oldest.SendRaw(Bytes(login.begin(), login.begin() + 10));
    RawTdsClient newcomer(engine.Port());
    ASSERT_TRUE(newcomer.Login());
    silent.SendRaw(login);
    const auto told = silent.Receive();
    ASSERT_TRUE(told);
    EXPECT_EQ(std::vector<std::int32_t>{17809}, testing_support::Summarize(*told).messages);
    EXPECT_TRUE(silent.HungUp());
    oldest.SendRaw(Bytes(login.begin() + 10, login.end()));
    const auto reply = oldest.Receive();
    ASSERT_TRUE(reply);
    EXPECT_TRUE(testing_support::Summarize(*reply).loginAck);
}

// Clients that connect, send a PRELOGIN and say nothing more, one after another until the
// object goes; each is kept open until a few hundred have followed it.
class StalledPreloginFlood {
public:
    explicit StalledPreloginFlood(std::uint16_t port) : m_thread([this, port] { Run(port); }) {}
    ~StalledPreloginFlood() {
        m_stop = true;
        m_thread.join();
    }
    int Sent() const { return m_sent; }

private:
    void Run(std::uint16_t port) {
        std::deque<std::unique_ptr<RawTdsClient>> clients;
        try {
            while (!m_stop) {
                clients.push_back(std::make_unique<RawTdsClient>(port));
                clients.back()->Send(PacketType::Prelogin, {0xFF});
                ++m_sent;
                if (clients.size() > 300)
                    clients.pop_front();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        } catch (const std::runtime_error&) {
            // A connection refused ends the flood; the test sees it stop.
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_sent{0};
    std::thread m_thread;
};

TEST(EngineRobustness, LoginsGetInDuringAFloodOfStalledPreloginsBesideIdleSessions) {
    testing_support::EngineProcessOptions options;
    options.descriptorLimit = 64;
    EngineProcess engine(options);
    // Idle sessions fill the room but for a few places.
    std::vector<std::unique_ptr<RawTdsClient>> idle;
    for (bool refused = false; !refused;) {
        auto client = std::make_unique<RawTdsClient>(engine.Port());
        const auto reply = LoginReply(*client);
        ASSERT_TRUE(reply) << idle.size();
        refused = !testing_support::Summarize(*reply).loginAck;
        if (!refused)
            idle.push_back(std::move(client));
    }
    idle.resize(idle.size() - 4);

    StalledPreloginFlood flood(engine.Port());
    while (flood.Sent() < 500)
        std::this_thread::yield();
    const int sentBefore = flood.Sent();
    // Logins that encrypt, as FreeTDS's do, and logins in the clear.
    int tlsLogins = 0;
    int plainLogins = 0;
    for (int i = 0; i < 10; ++i) {
        const std::string output =
            testing_support::RunTsql(engine.Port(), "select @@version\ngo\n");
        if (output.find("Stand-in database engine") != std::string::npos)
            ++tlsLogins;
        RawTdsClient plain(engine.Port());
        if (plain.Login())
            ++plainLogins;
    }
    EXPECT_GE(tlsLogins, 8);
    EXPECT_GE(plainLogins, 8);
    // The flood went on throughout, and the idle sessions were kept.
    EXPECT_GT(flood.Sent(), sentBefore);
    EXPECT_TRUE(Answers(*idle.front()));
    EXPECT_TRUE(Answers(*idle.back()));
}

TEST(EngineRobustness, ReleasesEachConnectionWhenItEnds) {
    EngineProcess engine;
    const auto descriptors = [&] {
        const auto folder = "/proc/" + std::to_string(engine.Pid()) + "/fd";
        return std::distance(std::filesystem::directory_iterator(folder),
                             std::filesystem::directory_iterator());
    };
    std::ptrdiff_t during = 0;
    {
        std::vector<std::unique_ptr<RawTdsClient>> clients;
        for (int i = 0; i < 20; ++i) {
            clients.push_back(std::make_unique<RawTdsClient>(engine.Port()));
            ASSERT_TRUE(clients.back()->Login());
        }
        during = descriptors();
    }
    // No further client connects: ending is what has to free them. (The count is compared
    // with the one during, as the engine's libraries may hold a file open for a moment.)
    for (int wait = 0; wait < 50 && descriptors() > during - 20; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_LE(descriptors(), during - 20);
}

TEST(EngineRobustness, AnswersAnAttentionWithItsAcknowledgement) {
    EngineProcess engine;
    RawTdsClient client(engine.Port());
    ASSERT_TRUE(client.Login());
    client.Send(PacketType::Attention, {});
    const auto reply = client.Receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, (Bytes{0xFD, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(EngineRobustness, ServesFiftyClientsAtOnce) {
    constexpr int clients = 50;
    EngineProcess engine;
    std::vector<std::unique_ptr<RawTdsClient>> connections;
    for (int i = 0; i < clients; ++i) {
        connections.push_back(std::make_unique<RawTdsClient>(engine.Port()));
        ASSERT_TRUE(connections.back()->Login()) << i;
    }
    // Every connection stays open while all of them query at the same moment.
    std::vector<int> answered(clients, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&, i] { answered[i] = Answers(*connections[i]) ? 1 : 0; });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(std::vector<int>(clients, 1), answered);
    EXPECT_EQ(0, engine.Stop()) << engine.Output();
}

} // namespace
