#pragma once

#include "engine/Browser.h"
#include "engine/Commands.h"
#include "engine/DataFolder.h"
#include "engine/Refusals.h"
#include "engine/Session.h"
#include "engine/TlsChannel.h"
#include "platform/Sockets.h"
#include "platform/rules/DriveMap.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct EngineConfig {
    std::string instance = "home";
    std::string login;
    std::string password;
    // Numeric IPv4 or IPv6 addresses; the engine serves on the same ports on each.
    std::vector<std::string> listenAddresses = {"127.0.0.1"};
    std::uint16_t port = 0;           // 0: any free port
    std::uint16_t browserPort = 1434; // 0: any free port
    std::filesystem::path dataDirectory;
    std::string computerName;
    // A client must have logged in this long after connecting, however it trickles bytes.
    std::chrono::seconds loginTimeout{60};
    // PEM files; with both, the engine offers TLS as a server does.
    std::string certificateFile;
    std::string keyFile;
    // How the accept and browser loops wait on their sockets; tests make it fail.
    std::function<platform::WaitOutcome(std::span<platform::Watched>, int)> wait =
        platform::WaitReadable;
    // Where the engine says what goes wrong beyond one connection, a line at a time; empty:
    // standard error.
    std::function<void(const std::string&)> log;
};

// The engine at work: a TCP listener with a thread per client connection, and the browser
// service on UDP. Errors stay with the connection they occur on; only Stop ends the rest.
// Connections still logging in have a room of their own, so that clients that never finish
// cannot keep the others out: when it is full, the one silent longest makes way. Connections
// are held as long as the system gives descriptors (a few kept back for the work of those
// served) and threads; when they are all taken, the connection still logging in whose client
// has been silent longest makes way for a newcomer. One that the engine is working for, or
// whose client answered moments ago, never does: while every one is such, newcomers wait in
// the listener's queue. Only where every one has logged in is the newcomer refused at once.
// A client made to go is told why when its LOGIN7 is next. A logged-in session is never
// ended for another.
class Engine {
public:
    // Opens the data folder and binds both sockets on each listen address that takes them,
    // skipping the others; throws std::system_error naming the failed call when the folder
    // fails, std::runtime_error when no address takes a socket. Serving starts at once.
    Engine(EngineConfig config, platform::DriveMap drives);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    std::uint16_t Port() const { return m_port; }
    std::uint16_t BrowserPort() const { return m_browserPort; }
    // The listen addresses served, and why each of the others, or its browser, is not.
    const std::vector<std::string>& Addresses() const { return m_addresses; }
    const std::vector<std::string>& Skipped() const { return m_skipped; }

    // Closes the listeners and every connection, and waits for their threads.
    void Stop();

private:
    // The flags and the time are guarded by m_connectionsMutex.
    struct Connection {
        platform::SocketHandle socket;
        std::uint16_t processId;
        std::thread thread;
        bool loggedIn = false;
        bool evicted = false;
        bool finished = false;
        // Since when the engine has waited for the client: from its acceptance, so the silent
        // ones count in the order they came whenever their threads start; none while the
        // engine works on a request.
        std::optional<std::chrono::steady_clock::time_point> silentSince;
        // Whether the client's next request is its LOGIN7, answered in the clear.
        bool loginNext = false;
    };
    // Keeps a connection's time of silence as its thread waits and reads.
    class Watch;

    // What a newcomer meets now: taken in, taken in as one logging in makes way, refused at
    // once, or left in the listener's queue a moment, as every one logging in is at work or
    // on its way out. The caller holds the lock.
    struct Admission {
        enum class Kind { Take, MakeWay, Refuse, Wait } kind;
        Connection* evicted = nullptr;
    };
    Admission AdmissionNow();
    bool NewcomersWait();

    void AcceptLoop();
    void Admit(platform::SocketHandle socket);
    void BrowserLoop();
    // Accepting failed for want of a descriptor: takes the client in with the spare one, or
    // one a waiting refusal frees, to be refused.
    void RefuseWithoutRoom(platform::SocketHandle listener);
    void Serve(Connection& connection);
    // Ends a connection logging in to make way for a newcomer; the caller holds the lock.
    void Evict(Connection& connection);
    // Counts the connection as logged in, unless it was evicted meanwhile.
    bool MarkLoggedIn(Connection& connection);
    void MarkLoginNext(Connection& connection, bool loginNext);
    void ReapFinished();

    EngineConfig m_config;
    DataFolder m_data;
    CommandRunner m_commands;
    std::unique_ptr<TlsCredentials> m_credentials;
    SessionSettings m_settings;
    BrowserInstance m_browser;
    platform::WakeSignal m_wake;
    platform::WakeSignal m_ended; // raised by each connection thread as it ends
    // The accept loop's own.
    Refusals m_refusals{m_settings.serverName};
    platform::SpareDescriptor m_spare;
    std::size_t m_room = 0;   // connections the descriptors left at the start can hold
    int m_listenerRestMs = 0; // 0: the listeners are watched
    std::vector<platform::SocketHandle> m_listeners;
    std::vector<std::string> m_addresses;
    std::vector<std::string> m_skipped;
    std::vector<platform::SocketHandle> m_browserSockets;
    std::uint16_t m_port = 0;
    std::uint16_t m_browserPort = 0;
    std::mutex m_connectionsMutex;
    std::list<std::unique_ptr<Connection>> m_connections;
    std::uint16_t m_nextProcessId = 51;
    std::thread m_acceptThread;
    std::thread m_browserThread;
    std::atomic<bool> m_stopped = false; // read by the loops whose wait fails
};

} // namespace engine
