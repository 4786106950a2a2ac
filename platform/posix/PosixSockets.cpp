/*
 * Wraps POSIX sockets, name lookup, descriptor limits and a pipe-based wake-up behind the platform
 * socket functions, so callers see handles and plain results rather than errno. Listening and
 * outgoing sockets are built only from numeric addresses through Numeric, and a failed step throws
 * std::system_error naming the call. The send, receive and wait calls instead report failure
 * through their return value, and those that loop restart after EINTR. An outgoing connection is
 * started non-blocking by StartConnecting, then waited for with WaitFor and checked with
 * ConnectionError. WakeSignal's read end turns readable once Raise has run and stays so until
 * Drain empties it.
 */
#include "platform/Sockets.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// errno is read only as the exception is built, so this must follow the failing call directly: any
// call in between may overwrite errno.
[[noreturn]] void ThrowErrno(const std::string& call) {
    throw std::system_error(errno, std::generic_category(), call);
}

int Fd(SocketHandle socket) {
    return static_cast<int>(socket);
}

using NumericAddress = std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)>;

// A numeric address and port as the socket calls take them; throws std::system_error naming
// the address when it is none.
NumericAddress Numeric(const std::string& address, std::uint16_t port, int type, int flags) {
    addrinfo hints{};
    // The numeric flags keep getaddrinfo from any DNS or service lookup, so a host name is refused
    // rather than resolved; flags adds AI_PASSIVE when binding.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | flags;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = type;
    addrinfo* found = nullptr;
    // A lookup failure sets no errno, so EINVAL stands in as the code and the resolver's own text
    // goes into the message.
    if (const int error =
            ::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found);
        error != 0)
        throw std::system_error(EINVAL, std::generic_category(),
                                "getaddrinfo " + address + ": " + ::gai_strerror(error));
    // Callers use only the first entry of the list.
    return {found, ::freeaddrinfo};
}

} // namespace

SocketHandle BindSocket(const std::string& address, std::uint16_t port, SocketKind kind,
                        std::uint16_t& boundPort) {
    const int type = kind == SocketKind::Stream ? SOCK_STREAM : SOCK_DGRAM;
    const NumericAddress owned = Numeric(address, port, type, AI_PASSIVE);
    const addrinfo* found = owned.get();
    // SOCK_CLOEXEC keeps the descriptor out of any program started later by exec.
    OwnedSocket socket(::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, 0));
    const int fd = Fd(socket.Get());
    if (fd < 0)
        ThrowErrno("socket");
    const int on = 1;
    // SO_REUSEADDR lets a listener bind again to a port whose earlier connections are still in
    // TIME_WAIT; datagram sockets skip it.
    if (type == SOCK_STREAM)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const std::string where = address + " port " + std::to_string(port);
    if (::bind(fd, found->ai_addr, found->ai_addrlen) != 0)
        ThrowErrno("bind " + where);
    if (type == SOCK_STREAM && ::listen(fd, 128) != 0)
        ThrowErrno("listen " + where);
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    // With port 0 the kernel picks a free port, so getsockname reads back the port actually bound,
    // for example 0 asked and 41234 reported; the family decides which structure holds it.
    boundPort =
        ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                          : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    // The handle leaves the owner only after every step has succeeded.
    return socket.Release();
}

ResolvedName ResolveName(const std::string& name) {
    addrinfo hints{};
    // Every family, so that a name with only IPv6 addresses is told apart from one that
    // does not resolve; one socket type, so that each address comes once.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int error = ::getaddrinfo(name.c_str(), nullptr, &hints, &found); error != 0)
        return {{}, ::gai_strerror(error)};
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owned(found, ::freeaddrinfo);
    ResolvedName resolved;
    // Each entry is turned into numeric text; an entry getnameinfo cannot format is skipped.
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        char text[NI_MAXHOST] = {};
        if (::getnameinfo(entry->ai_addr, entry->ai_addrlen, text, sizeof text, nullptr, 0,
                          NI_NUMERICHOST) != 0)
            continue;
        resolved.Add({text, entry->ai_family == AF_INET6});
    }
    // failure is set whenever no address is left, even when the lookup itself succeeded.
    if (resolved.addresses.empty())
        resolved.failure = "no address";
    return resolved;
}

// noRoom separates a shortage of descriptors or memory from other accept failures; both return
// noSocket, and noRoom is false on success.
SocketHandle AcceptConnection(SocketHandle listener, bool& noRoom) {
    const int fd = ::accept4(Fd(listener), nullptr, nullptr, SOCK_CLOEXEC);
    noRoom = fd < 0 && (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM);
    return fd >= 0 ? fd : noSocket;
}

// Raises the soft descriptor limit to the hard one; does nothing when they are already equal or
// getrlimit fails.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    // A hard limit of "unlimited" is more than the kernel takes; the soft one then stays.
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

// Open descriptors are counted as entries of /proc/self/fd and taken from the soft limit: a limit
// of 1024 with 40 entries gives 984, and an unlimited or unreadable limit gives the size_t
// maximum.
std::size_t DescriptorsLeft() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<std::size_t>::max();
    std::error_code error;
    // On error the constructor yields the end iterator, so the count is 0 and the whole soft limit
    // is reported.
    const std::size_t open = static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd", error),
                      std::filesystem::directory_iterator()));
    return limit.rlim_cur > open ? static_cast<std::size_t>(limit.rlim_cur) - open : 0;
}

SpareDescriptor::SpareDescriptor() {
    Hold();
}

SpareDescriptor::~SpareDescriptor() {
    Release();
}

// CloseSocket skips noSocket, so releasing twice, or after a failed Hold, closes nothing.
void SpareDescriptor::Release() {
    CloseSocket(m_handle);
    m_handle = noSocket;
}

// Opens a descriptor on /dev/null only when none is held, so repeated calls keep at most one; a
// failed open leaves noSocket.
void SpareDescriptor::Hold() {
    if (m_handle == noSocket) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        m_handle = fd >= 0 ? fd : noSocket;
    }
}

void CloseSocket(SocketHandle socket) {
    if (socket != noSocket)
        ::close(Fd(socket));
}

void ShutdownSocket(SocketHandle socket) {
    ::shutdown(Fd(socket), SHUT_RDWR);
}

// With SO_SNDTIMEO a blocking send that makes no progress for this many seconds fails with EAGAIN,
// which ends SendAll with false.
void SetSendTimeout(SocketHandle socket, int seconds) {
    timeval timeout{seconds, 0};
    ::setsockopt(Fd(socket), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

// Partial sends loop until every byte is out; MSG_NOSIGNAL turns a send to a closed peer into an
// EPIPE failure instead of a SIGPIPE, and a count of 0 is taken as failure so the loop cannot
// spin.
bool SendAll(SocketHandle socket, std::span<const std::uint8_t> bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count =
            ::send(Fd(socket), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

// Returns 0 when the peer has closed in order and a negative count on failure.
std::ptrdiff_t Receive(SocketHandle socket, std::span<std::uint8_t> buffer) {
    for (;;) {
        const ssize_t count = ::recv(Fd(socket), buffer.data(), buffer.size(), 0);
        if (count < 0 && errno == EINTR)
            continue;
        return count;
    }
}

std::ptrdiff_t ReceiveFrom(SocketHandle socket, std::span<std::uint8_t> buffer, PeerAddress& from) {
    // length goes in as the room in from.bytes and comes out as the sender's address size, kept so
    // SendTo passes the same size back.
    socklen_t length = sizeof from.bytes;
    const ssize_t count = ::recvfrom(Fd(socket), buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(from.bytes.data()), &length);
    from.length = static_cast<int>(length);
    return count;
}

void SendTo(SocketHandle socket, std::span<const std::uint8_t> bytes, const PeerAddress& to) {
    ::sendto(Fd(socket), bytes.data(), bytes.size(), 0,
             reinterpret_cast<const sockaddr*>(to.bytes.data()), static_cast<socklen_t>(to.length));
}

SocketHandle StartConnecting(const std::string& address, std::uint16_t port, SocketKind kind) {
    const int type = kind == SocketKind::Stream ? SOCK_STREAM : SOCK_DGRAM;
    const NumericAddress owned = Numeric(address, port, type, 0);
    const addrinfo* found = owned.get();
    OwnedSocket socket(
        ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const int fd = Fd(socket.Get());
    if (fd < 0)
        ThrowErrno("socket");
    // A non-blocking stream connect normally reports EINPROGRESS; its outcome shows later through
    // WaitFor with Writable and then ConnectionError.
    if (::connect(fd, found->ai_addr, found->ai_addrlen) != 0 && errno != EINPROGRESS)
        ThrowErrno("connect " + address + " port " + std::to_string(port));
    return socket.Release();
}

// 0 once connected, otherwise the pending error such as ECONNREFUSED; reading SO_ERROR also clears
// it.
int ConnectionError(SocketHandle socket) {
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(Fd(socket), SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return errno;
    return error;
}

// true only when poll reports the socket ready within timeoutMs; timeout and failure both give
// false, and -1 waits without limit.
bool WaitFor(SocketHandle socket, Readiness readiness, int timeoutMs) {
    pollfd polled{Fd(socket),
                  static_cast<short>(readiness == Readiness::Readable ? POLLIN : POLLOUT), 0};
    for (;;) {
        const int ready = ::poll(&polled, 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0;
    }
}

WaitOutcome WaitReadable(std::span<Watched> watched, int timeoutMs) {
    std::vector<pollfd> fds;
    for (const Watched& one : watched)
        fds.push_back({Fd(one.socket), POLLIN, 0});
    for (;;) {
        const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        // Every flag is rewritten, so a socket readable in an earlier call but not in this one
        // reads false.
        for (std::size_t i = 0; i < watched.size(); ++i)
            watched[i].readable = ready > 0 && (fds[i].revents & POLLIN) != 0;
        return ready > 0 ? WaitOutcome::Readable
                         : (ready == 0 ? WaitOutcome::TimedOut : WaitOutcome::Failed);
    }
}

WakeSignal::WakeSignal() {
    // Non-blocking both ways: a raising thread must never wait for the one draining.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        ThrowErrno("pipe2");
    m_read = ends[0];
    m_write = ends[1];
}

WakeSignal::~WakeSignal() {
    CloseSocket(m_read);
    CloseSocket(m_write);
}

// When the pipe is full the write fails with EAGAIN and the loop ends; the unread bytes already
// keep the read end readable, so no wake is lost.
void WakeSignal::Raise() {
    const char byte = 1;
    while (::write(Fd(m_write), &byte, 1) < 0 && errno == EINTR) {
    }
}

// Reads until the empty non-blocking pipe fails with EAGAIN, leaving the read end unreadable until
// the next Raise.
void WakeSignal::Drain() {
    char bytes[256];
    while (::read(Fd(m_read), bytes, sizeof bytes) > 0) {
    }
}

} // namespace platform
