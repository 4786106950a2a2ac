#include "distribution/engine/Engine.h"

#include "distribution/engine/ClientStream.h"
#include "distribution/engine/Listening.h"

#include "platform/HostProcess.h"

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
// Descriptors kept from connections: for the clients being refused, for those ended to make
// room that the accept loop has not closed yet, and for the files and sockets the ones
// served open as they work (a restore takes three).
constexpr std::size_t reservedDescriptors = 32;
// Connections ended to make room for newcomers and not yet closed, at most.
constexpr std::size_t maxEndingForRoom = 8;
// When not even a client to refuse can be taken, the listener rests until a connection ends,
// or this long.
constexpr int pausedListenerMs = 1000;
// A client that stops reading our replies is dropped.
constexpr int sendTimeoutSeconds = 60;

std::vector<platform::Watched> Watching(const std::vector<platform::SocketHandle>& sockets) {
    std::vector<platform::Watched> watched;
    for (const platform::SocketHandle socket : sockets)
        watched.push_back({socket});
    return watched;
}

} // namespace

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
    const std::size_t left = platform::DescriptorsLeft();
    m_room = left > reservedDescriptors ? left - reservedDescriptors : 0;
    for (;;) {
        m_spare.Hold();
        // The wake signal, the end of a connection, the listeners, then the refused clients.
        std::vector<platform::Watched> watched = {{m_wake.Handle()}, {m_ended.Handle()}};
        if (!m_listenerPaused)
            for (const platform::SocketHandle listener : m_listeners)
                watched.push_back({listener});
        const std::size_t refusalsFrom = watched.size();
        int timeoutMs = m_refusals.Watch(watched);
        if (m_listenerPaused && (timeoutMs < 0 || timeoutMs > pausedListenerMs))
            timeoutMs = pausedListenerMs;
        if (!platform::WaitReadable(watched, timeoutMs) && timeoutMs < 0)
            return;
        if (watched[0].readable)
            return;
        m_refusals.Serve(std::span(watched).subspan(refusalsFrom));
        if (watched[1].readable) {
            m_ended.Drain();
            ReapFinished();
        }
        if (m_listenerPaused) {
            // Watched again from the next round on.
            m_listenerPaused = false;
            continue;
        }
        for (std::size_t i = 2; i < refusalsFrom; ++i) {
            if (!watched[i].readable)
                continue;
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
        m_listenerPaused = true;
    }
}

void Engine::Admit(platform::SocketHandle socket) {
    const std::lock_guard lock(m_connectionsMutex);
    std::size_t loggingIn = 0;
    std::size_t ending = 0;
    Connection* oldestLoggingIn = nullptr;
    for (const auto& connection : m_connections) {
        if (connection->finished || connection->evicted) {
            ++ending;
            continue;
        }
        if (connection->loggedIn)
            continue;
        if (++loggingIn == 1)
            oldestLoggingIn = connection.get();
    }
    // A full room makes way for the newcomer as a crowd logging in does: clients that connect
    // and never speak must not keep every login out. Those ending hold their descriptors
    // until reaped, so only a few may be on their way out for it at once.
    const bool full = m_connections.size() >= m_room;
    const bool makeWay = oldestLoggingIn != nullptr &&
                         (full ? ending < maxEndingForRoom : loggingIn >= maxLoggingIn);
    if (full && !makeWay) {
        m_refusals.Add(socket, m_connections.size());
        return;
    }
    if (makeWay) {
        // Its thread sees the end of the stream and finishes as any other.
        oldestLoggingIn->evicted = true;
        platform::ShutdownSocket(oldestLoggingIn->socket);
    }
    auto connection = std::make_unique<Connection>();
    connection->socket = socket;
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
        auto stream = std::make_unique<ClientStream>(socket, assembler);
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
    for (;;) {
        if (!platform::WaitReadable(watched, -1) || watched[sockets].readable)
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
