#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A socket, or on POSIX any descriptor that can be waited on. Wide enough for a Windows
// SOCKET, whose invalid value is all ones, as -1 is.
using SocketHandle = std::intptr_t;
inline constexpr SocketHandle noSocket = -1;

enum class SocketKind { Stream, Datagram };

// A socket bound to a numeric address and port (0: any free port), listening when it is a
// stream; boundPort is the port actually bound. Throws std::system_error naming the call.
SocketHandle BindSocket(const std::string& address, std::uint16_t port, SocketKind kind,
                        std::uint16_t& boundPort);
// What resolving a host name gave: its addresses in numeric form, in the resolver's order,
// each once; when there are none, the resolver's reason.
struct ResolvedName {
    struct Address {
        std::string numeric;
        bool ipv6 = false;
    };
    std::vector<Address> addresses;
    std::string failure;

    // Adds the address unless it is there already.
    void Add(Address address) {
        for (const Address& known : addresses)
            if (known.numeric == address.numeric)
                return;
        addresses.push_back(std::move(address));
    }
};
ResolvedName ResolveName(const std::string& name);

// The next connection on a listening socket; noSocket when the client left first, or when
// no socket is free for it (noRoom set: the client still waits to be taken).
SocketHandle AcceptConnection(SocketHandle listener, bool& noRoom);
// Raises this process's limit on open descriptors to the most the system allows it, as a
// server holding a connection per descriptor wants; where there is no such limit (Windows,
// whose sockets run out only as memory does), nothing.
void RaiseDescriptorLimit();
// How many more descriptors this process may open now; where there is no such limit, the
// largest size_t.
std::size_t DescriptorsLeft();

// One descriptor held back so that, once the process has no other, a waiting client can
// still be taken, to be told the server is full rather than left waiting. On Windows it
// holds nothing.
class SpareDescriptor {
public:
    SpareDescriptor();
    ~SpareDescriptor();
    SpareDescriptor(const SpareDescriptor&) = delete;
    SpareDescriptor& operator=(const SpareDescriptor&) = delete;

    // Frees it for the next accept.
    void Release();
    // Holds one again, when one is free.
    void Hold();

private:
    SocketHandle m_handle = noSocket;
};
void CloseSocket(SocketHandle socket);

// Owns a socket and closes it at the end of its scope, unless released to another owner.
class OwnedSocket {
public:
    explicit OwnedSocket(SocketHandle socket) : m_socket(socket) {}
    ~OwnedSocket() { CloseSocket(m_socket); }
    OwnedSocket(const OwnedSocket&) = delete;
    OwnedSocket& operator=(const OwnedSocket&) = delete;

    SocketHandle Get() const { return m_socket; }
    SocketHandle Release() { return std::exchange(m_socket, noSocket); }

private:
    SocketHandle m_socket;
};
// Ends both directions, which wakes a thread waiting on the socket.
void ShutdownSocket(SocketHandle socket);
// A peer that stops reading makes a send fail after this long rather than block for ever.
void SetSendTimeout(SocketHandle socket, int seconds);

// Sends every byte, going on after interrupted and short sends; false when the peer is gone.
bool SendAll(SocketHandle socket, std::span<const std::uint8_t> bytes);
// What has arrived, at most the buffer's size; 0 at the end of the stream, -1 on failure.
std::ptrdiff_t Receive(SocketHandle socket, std::span<std::uint8_t> buffer);

// Where a datagram came from, to answer it.
struct PeerAddress {
    alignas(8) std::array<std::uint8_t, 128> bytes{};
    int length = 0;
};
std::ptrdiff_t ReceiveFrom(SocketHandle socket, std::span<std::uint8_t> buffer, PeerAddress& from);
void SendTo(SocketHandle socket, std::span<const std::uint8_t> bytes, const PeerAddress& to);

// A socket to a numeric address and port, made without waiting: a stream socket's
// connection goes on in the background (WaitFor Writable tells when it has ended, and
// ConnectionError how); a datagram socket only takes that peer as its own, so that its
// sends go there and only its answers, or its refusal, come back. Throws std::system_error
// naming the call.
SocketHandle StartConnecting(const std::string& address, std::uint16_t port, SocketKind kind);
// How a connection that StartConnecting began has ended: 0 when it is made, otherwise the
// system's error code, which ErrorText words.
int ConnectionError(SocketHandle socket);

enum class Readiness { Readable, Writable };
// Waits until the one socket is ready so, or the timeout passes; false on timeout. Takes
// only what every Windows has, so that the launcher may call it (WaitReadable may not).
bool WaitFor(SocketHandle socket, Readiness readiness, int timeoutMs);

struct Watched {
    SocketHandle socket;
    bool readable = false;
};
enum class WaitOutcome { Readable, TimedOut, Failed };
// Waits until one of the sockets is readable, or the timeout (-1: none) passes, going on
// after interruptions. Failed: the wait itself failed (LastError() says why), and no socket
// is marked readable.
WaitOutcome WaitReadable(std::span<Watched> watched, int timeoutMs);

// Wakes threads waiting on its handle. Raise never blocks; Drain empties it without waiting.
class WakeSignal {
public:
    // Throws std::system_error naming the call.
    WakeSignal();
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    SocketHandle Handle() const { return m_read; }
    void Raise();
    void Drain();

private:
    SocketHandle m_read = noSocket;
    SocketHandle m_write = noSocket;
};

} // namespace platform
