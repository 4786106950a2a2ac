#include "engine/Engine.h"

#include "engine/ClientStream.h"
#include "engine/Listening.h"

#include "platform/ErrorText.h"
#include "platform/HostProcess.h"

#include <algorithm>
#include <iostream>
#include <span>
#include <system_error>
#include <vector>

namespace engine {
namespace {

constexpr const char* versionNumber = "15.0.2000.5";
// Enough for any batch a client of this engine sends; more is taken as hostile.
constexpr std::size_t maxMessageSize = std::size_t{1} << 20;
// Connections not logged in yet; a client logs in within milliseconds, so this is plenty
// for honest ones arriving together.
constexpr std::size_t maxLoggingIn = 64;
// Connections ended to make room for newcomers and not yet closed, at most. They are counted
// in the room, but a newcomer takes the place of each before it is closed.
constexpr std::size_t maxEndingForRoom = 8;
// Descriptors kept from connections: for the clients being refused, for those ended to make
// room that the accept loop has not closed yet, and for the files and sockets the ones
// served open as they work (a restore takes three). What the accept loop holds is always
// kept; under a low limit the rest shrinks, the whole to a quarter of those left, and a few
// logins always have room: an engine that serves no one is worse than one short of a
// descriptor now and then, which it survives.
constexpr std::size_t reservedDescriptors = 32;
constexpr std::size_t acceptLoopDescriptors = Refusals::maxWaiting + maxEndingForRoom + 1;
constexpr std::size_t minimumRoom = 4;
// When not even a client to refuse can be taken, the listener rests until a connection ends,
// or this long.
constexpr int pausedListenerMs = 1000;
// A client logging in that has said nothing for this long has stalled; one that answers
// sooner is getting on with its login, and is never ended to make way.
constexpr auto stalledAfter = std::chrono::milliseconds(20);
// While every connection logging in is at work, newcomers wait in the listener's queue
// (in their order, clients logging in among them) until a connection ends, or this long.
constexpr int busyListenerMs = 5;
// A client that stops reading our replies is dropped.
constexpr int sendTimeoutSeconds = 60;
// A loop whose wait failed tries again after this long.
constexpr auto failedWaitPause = std::chrono::milliseconds(100);

std::size_t RoomFor(std::size_t descriptorsLeft) {
    const std::size_t reserved =
        std::clamp(descriptorsLeft / 4, acceptLoopDescriptors, reservedDescriptors);
    const std::size_t room = descriptorsLeft > reserved ? descriptorsLeft - reserved : 0;
    return std::max(room, std::min(descriptorsLeft, minimumRoom));
}

// Whether the client has sent what its thread has not read yet.
bool HasSentMore(platform::SocketHandle socket) {
    platform::Watched client{socket};
    platform::WaitReadable(std::span(&client, 1), 0);
    return client.readable;
}

void Log(const EngineConfig& config, const std::string& line) {
    if (config.log)
        config.log(line);
    else
        std::cerr << "tdsengine: " << line << std::endl;
}

// A loop's wait that outlasts the system's failures (poll short of memory, say): the first of
// a run of them is logged, and the wait tried again after a pause, so that the loop never
// ends for one.
class SteadyWait {
public:
    SteadyWait(const EngineConfig& config, std::string loop)
        : m_config(config), m_loop(std::move(loop)) {}

    // As the configured wait; a failure returns after the pause.
    platform::WaitOutcome Wait(std::span<platform::Watched> watched, int timeoutMs) {
        const platform::WaitOutcome outcome = m_config.wait(watched, timeoutMs);
        if (outcome != platform::WaitOutcome::Failed) {
            m_failing = false;
            return outcome;
        }
        const int error = platform::LastError();
        if (!m_failing)
            Log(m_config, "the " + m_loop + " cannot wait on its sockets (" +
                              platform::ErrorText(error) + "); it tries again until it can");
        m_failing = true;
        std::this_thread::sleep_for(failedWaitPause);
        return outcome;
    }

private:
    const EngineConfig& m_config;
    std::string m_loop;
    bool m_failing = false;
};

std::vector<platform::Watched> Watching(const std::vector<platform::SocketHandle>& sockets) {
    std::vector<platform::Watched> watched;
    for (const platform::SocketHandle socket : sockets)
        watched.push_back({socket});
    return watched;
}

} // namespace

class Engine::Watch : public ClientWatch {
public:
    Watch(Engine& engine, Connection& connection) : m_engine(engine), m_connection(connection) {}

    void Waiting() override {
        const std::lock_guard lock(m_engine.m_connectionsMutex);
        if (!m_connection.silentSince)
            m_connection.silentSince = std::chrono::steady_clock::now();
    }

    bool Arrived() override {
        const std::lock_guard lock(m_engine.m_connectionsMutex);
        m_connection.silentSince.reset();
        return !m_connection.evicted;
    }

private:
    Engine& m_engine;
    Connection& m_connection;
};

Engine::Engine(EngineConfig config, platform::DriveMap drives)
    : m_config(std::move(config)), m_data(m_config.dataDirectory),
      m_commands(m_data, std::move(drives),
                 std::string("Stand-in database engine ") + versionNumber + " (TDS 7.4) on " +
                     platform::HostSystemName()),
      m_credentials(
          m_config.certificateFile.empty()
              ? nullptr
              : std::make_unique<TlsCredentials>(m_config.certificateFile, m_config.keyFile)),
      m_settings{m_config.login, m_config.password,
                 m_config.computerName + "\\" + m_config.instance, m_credentials != nullptr} {
    const Listeners tcp = BindEveryAddress(m_config.listenAddresses, m_config.port,
                                           platform::SocketKind::Stream, m_port);
    m_listeners = tcp.sockets;
    m_addresses = tcp.addresses;
    m_skipped = tcp.skipped;
    try {
        // The browser answers only where the port it gives out is served.
        const Listeners udp = BindEveryAddress(tcp.addresses, m_config.browserPort,
                                               platform::SocketKind::Datagram, m_browserPort);
        m_browserSockets = udp.sockets;
        m_skipped.insert(m_skipped.end(), udp.skipped.begin(), udp.skipped.end());
    } catch (...) {
        CloseEvery(m_listeners);
        throw;
    }
    m_browser = {m_config.computerName, m_config.instance, versionNumber, m_port};
    m_acceptThread = std::thread([this] { AcceptLoop(); });
    m_browserThread = std::thread([this] { BrowserLoop(); });
}

Engine::~Engine() {
    Stop();
    CloseEvery(m_listeners);
    CloseEvery(m_browserSockets);
}

void Engine::Stop() {
    if (m_stopped)
        return;
    m_stopped = true;
    m_wake.Raise();
    m_acceptThread.join();
    m_browserThread.join();
    // Joined outside the lock, which each thread takes as it ends.
    std::list<std::unique_ptr<Connection>> connections;
    {
        const std::lock_guard lock(m_connectionsMutex);
        for (auto& connection : m_connections)
            platform::ShutdownSocket(connection->socket);
        connections.swap(m_connections);
    }
    for (auto& connection : connections) {
        connection->thread.join();
        platform::CloseSocket(connection->socket);
    }
}

void Engine::ReapFinished() {
    const std::lock_guard lock(m_connectionsMutex);
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if ((*it)->finished) {
            (*it)->thread.join();
            platform::CloseSocket((*it)->socket);
            it = m_connections.erase(it);
        } else {
            ++it;
        }
    }
}

void Engine::AcceptLoop() {
    m_room = RoomFor(platform::DescriptorsLeft());
    SteadyWait wait(m_config, "accept loop");
    for (;;) {
        m_spare.Hold();
        // The wake signal, the end of a connection, the listeners, then the refused clients.
        std::vector<platform::Watched> watched = {{m_wake.Handle()}, {m_ended.Handle()}};
        if (m_listenerRestMs == 0)
            for (const platform::SocketHandle listener : m_listeners)
                watched.push_back({listener});
        const std::size_t refusalsFrom = watched.size();
        int timeoutMs = m_refusals.Watch(watched);
        if (m_listenerRestMs > 0 && (timeoutMs < 0 || timeoutMs > m_listenerRestMs))
            timeoutMs = m_listenerRestMs;
        if (wait.Wait(watched, timeoutMs) == platform::WaitOutcome::Failed) {
            if (m_stopped)
                return;
            continue;
        }
        if (watched[0].readable)
            return;
        m_refusals.Serve(std::span(watched).subspan(refusalsFrom));
        if (watched[1].readable) {
            m_ended.Drain();
            ReapFinished();
        }
        if (m_listenerRestMs > 0) {
            // Watched again from the next round on.
            m_listenerRestMs = 0;
            continue;
        }
        for (std::size_t i = 2; i < refusalsFrom; ++i) {
            if (!watched[i].readable)
                continue;
            if (NewcomersWait()) {
                m_listenerRestMs = busyListenerMs;
                break;
            }
            const platform::SocketHandle listener = watched[i].socket;
            bool noRoom = false;
            const platform::SocketHandle socket = platform::AcceptConnection(listener, noRoom);
            if (socket != platform::noSocket)
                Admit(socket);
            else if (noRoom)
                RefuseWithoutRoom(listener);
            // Otherwise the client left before we took it.
        }
    }
}

void Engine::RefuseWithoutRoom(platform::SocketHandle listener) {
    m_spare.Release();
    bool noRoom = false;
    platform::SocketHandle socket = platform::AcceptConnection(listener, noRoom);
    if (socket == platform::noSocket && noRoom && m_refusals.EndOldest())
        socket = platform::AcceptConnection(listener, noRoom);
    if (socket != platform::noSocket) {
        const std::lock_guard lock(m_connectionsMutex);
        m_refusals.Add(socket, m_connections.size());
    } else if (noRoom) {
        // Nothing can take the client now: rather than spin on it, wait until a connection
        // ends.
        m_listenerRestMs = pausedListenerMs;
    }
}

Engine::Admission Engine::AdmissionNow() {
    std::size_t loggingIn = 0;
    std::size_t ending = 0;
    Connection* silentLongest = nullptr;
    const auto stalled = std::chrono::steady_clock::now() - stalledAfter;
    for (const auto& connection : m_connections) {
        if (connection->finished || connection->evicted) {
            ++ending;
            continue;
        }
        if (connection->loggedIn)
            continue;
        ++loggingIn;
        // One the engine is working for, or that sent what its thread has not read yet, is
        // getting on with its login however long it took.
        if (connection->silentSince && *connection->silentSince <= stalled &&
            (!silentLongest || *connection->silentSince < *silentLongest->silentSince) &&
            !HasSentMore(connection->socket))
            silentLongest = connection.get();
    }
    using Kind = Admission::Kind;
    // A full room makes way for the newcomer as a crowd logging in does: clients that connect
    // and stall must not keep every login out, nor take the place of one that is logging in.
    // Those ending hold their descriptors until reaped, so only a few may be on their way out
    // for it at once.
    if (m_connections.size() < m_room) {
        if (silentLongest && loggingIn >= maxLoggingIn)
            return {Kind::MakeWay, silentLongest};
        return {Kind::Take};
    }
    if (loggingIn == 0)
        return {Kind::Refuse};
    if (silentLongest && ending < maxEndingForRoom)
        return {Kind::MakeWay, silentLongest};
    return {Kind::Wait};
}

bool Engine::NewcomersWait() {
    const std::lock_guard lock(m_connectionsMutex);
    return AdmissionNow().kind == Admission::Kind::Wait;
}

void Engine::Admit(platform::SocketHandle socket) {
    const std::lock_guard lock(m_connectionsMutex);
    const Admission admission = AdmissionNow();
    switch (admission.kind) {
    case Admission::Kind::Take:
        break;
    case Admission::Kind::MakeWay:
        Evict(*admission.evicted);
        break;
    case Admission::Kind::Refuse:
    case Admission::Kind::Wait: // taken already: the client hears that the server is full
        m_refusals.Add(socket, m_connections.size());
        return;
    }
    auto connection = std::make_unique<Connection>();
    connection->socket = socket;
    connection->silentSince = std::chrono::steady_clock::now();
    // User connections of a server count from 51, the lower ids being its own.
    connection->processId = m_nextProcessId;
    m_nextProcessId = m_nextProcessId == 32767 ? 51 : m_nextProcessId + 1;
    Connection& added = *connection;
    m_connections.push_back(std::move(connection));
    try {
        added.thread = std::thread([this, &added] { Serve(added); });
    } catch (const std::system_error&) {
        // No thread left to serve it: the client hears that the server is full.
        m_connections.pop_back();
        m_refusals.Add(socket, m_connections.size());
    }
}

void Engine::Evict(Connection& connection) {
    connection.evicted = true;
    // Its thread only waits for the client, and reads nothing more now: the accept loop alone
    // writes to it. A client about to send its LOGIN7 reads why, as one refused at once does.
    if (connection.loginNext) {
        platform::SetSendTimeout(connection.socket, 1);
        platform::SendAll(connection.socket, LoginRefusal(m_connections.size(),
                                                          m_settings.serverName, TdsVersion::V7_4));
    }
    // Its thread sees the end of the stream and finishes as any other.
    platform::ShutdownSocket(connection.socket);
}

void Engine::MarkLoginNext(Connection& connection, bool loginNext) {
    const std::lock_guard lock(m_connectionsMutex);
    connection.loginNext = loginNext;
}

bool Engine::MarkLoggedIn(Connection& connection) {
    const std::lock_guard lock(m_connectionsMutex);
    connection.loggedIn = !connection.evicted;
    return connection.loggedIn;
}

void Engine::Serve(Connection& connection) {
    const platform::SocketHandle socket = connection.socket;
    const auto loginDeadline = std::chrono::steady_clock::now() + m_config.loginTimeout;
    try {
        platform::SetSendTimeout(socket, sendTimeoutSeconds);
        MessageAssembler assembler(maxMessageSize);
        ClientPause pause(socket, assembler);
        Session session(m_settings, m_commands, pause, connection.processId);
        Watch watch(*this, connection);
        auto stream = std::make_unique<ClientStream>(socket, assembler, watch);
        bool loginOnlyTls = false;
        bool open = true;
        while (open) {
            // Logged-in clients may idle; until then, the clock runs however the bytes
            // trickle in.
            if (!stream->Read(session.LoggedIn() ? Deadline() : Deadline(loginDeadline)))
                break;
            Message message;
            MessageAssembler::Status status = MessageAssembler::Status::NeedMore;
            while (open &&
                   (status = assembler.Next(message)) == MessageAssembler::Status::Complete) {
                const bool wasLoggedIn = session.LoggedIn();
                const Session::Reply reply = session.Handle(message);
                const bool evicted =
                    !wasLoggedIn && session.LoggedIn() && !MarkLoggedIn(connection);
                if (loginOnlyTls && message.type == static_cast<std::uint8_t>(PacketType::Login7))
                    stream->StopTls();
                open = !evicted && stream->Send(reply.bytes) && !reply.hangUp;
                if (open && reply.startTls != Encryption::NotSupported) {
                    open = m_credentials && stream->StartTls(*m_credentials, loginDeadline);
                    loginOnlyTls = reply.startTls == Encryption::Off;
                }
                if (open && message.type == static_cast<std::uint8_t>(PacketType::Prelogin))
                    MarkLoginNext(connection,
                                  reply.startTls == Encryption::NotSupported || loginOnlyTls);
            }
            if (status == MessageAssembler::Status::Malformed)
                open = false;
        }
    } catch (const std::exception&) {
        // Whatever went wrong belongs to this connection alone: it ends, the engine goes on.
    }
    platform::ShutdownSocket(socket);
    {
        const std::lock_guard lock(m_connectionsMutex);
        connection.finished = true;
    }
    // The accept loop joins this thread and closes the descriptor now, not at the next client.
    m_ended.Raise();
}

void Engine::BrowserLoop() {
    std::uint8_t request[2048];
    std::vector<platform::Watched> watched = Watching(m_browserSockets);
    watched.push_back({m_wake.Handle()});
    const std::size_t sockets = m_browserSockets.size();
    SteadyWait wait(m_config, "browser");
    for (;;) {
        const platform::WaitOutcome outcome = wait.Wait(watched, -1);
        if (outcome == platform::WaitOutcome::Failed && !m_stopped)
            continue;
        if (outcome != platform::WaitOutcome::Readable || watched[sockets].readable)
            return;
        for (std::size_t i = 0; i < sockets; ++i) {
            if (!watched[i].readable)
                continue;
            // Answered from the address it was sent to.
            platform::PeerAddress from;
            const platform::SocketHandle socket = watched[i].socket;
            const std::ptrdiff_t count = platform::ReceiveFrom(socket, request, from);
            if (count <= 0)
                continue;
            const auto answer =
                BrowserAnswer(std::span(request, static_cast<std::size_t>(count)), m_browser);
            if (answer)
                platform::SendTo(socket, *answer, from);
        }
    }
}

} // namespace engine
