#include "platform/Sockets.h"

#include "platform/ErrorText.h"
#include "platform/win32/NotInheritedSocket.h"
#include "platform/win32/WideText.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <limits>
#include <memory>
#include <system_error>

namespace platform {
namespace {

// The system's words for Winsock's codes; the C++ library's own category knows none of them.
class WinsockCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "winsock"; }
    std::string message(int code) const override { return ErrorText(code); }
};

const std::error_category& Winsock() {
    static const WinsockCategory category;
    return category;
}

[[noreturn]] void ThrowSocketError(const std::string& call) {
    throw std::system_error(::WSAGetLastError(), Winsock(), call);
}

// Winsock works only after WSAStartup; every socket is made through here.
void StartWinsock() {
    static const int started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data);
    }();
    if (started != 0)
        throw std::system_error(started, Winsock(), "WSAStartup");
}

SOCKET Native(SocketHandle socket) {
    return static_cast<SOCKET>(socket);
}

SocketHandle Ours(SOCKET socket) {
    return socket == INVALID_SOCKET ? noSocket : static_cast<SocketHandle>(socket);
}

int ChunkSize(std::size_t size) {
    return static_cast<int>(std::min<std::size_t>(size, 1u << 30));
}

} // namespace

SOCKET win32::NotInheritedSocket(int family, int type, MakeSocket make) {
    const SOCKET socket =
        make(family, type, 0, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (socket != INVALID_SOCKET)
        return socket;
    if (::WSAGetLastError() != WSAEINVAL)
        ThrowSocketError("socket");
    OwnedSocket unmarked(Ours(make(family, type, 0, nullptr, 0, WSA_FLAG_OVERLAPPED)));
    if (unmarked.Get() == noSocket)
        ThrowSocketError("socket");
    if (!::SetHandleInformation(reinterpret_cast<HANDLE>(Native(unmarked.Get())),
                                HANDLE_FLAG_INHERIT, 0)) {
        const DWORD error = ::GetLastError();
        throw std::system_error(static_cast<int>(error), Winsock(), "SetHandleInformation socket");
    }
    return Native(unmarked.Release());
}

namespace {

using NumericAddress = std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)>;

// A numeric address and port as the socket calls take them; throws std::system_error naming
// the address when it is none. No AI_NUMERICSERV: XP refuses flags it does not know, and the
// port is digits anyway.
NumericAddress Numeric(const std::string& address, std::uint16_t port, SocketKind kind, int flags) {
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST | flags;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = kind == SocketKind::Stream ? SOCK_STREAM : SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (const int error =
            ::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found);
        error != 0)
        throw std::system_error(error, Winsock(), "getaddrinfo " + address);
    return {found, ::freeaddrinfo};
}

} // namespace

SocketHandle BindSocket(const std::string& address, std::uint16_t port, SocketKind kind,
                        std::uint16_t& boundPort) {
    StartWinsock();
    const NumericAddress owned = Numeric(address, port, kind, AI_PASSIVE);
    const addrinfo* found = owned.get();
    OwnedSocket owner(Ours(win32::NotInheritedSocket(found->ai_family, found->ai_socktype)));
    const SOCKET socket = Native(owner.Get());
    // Unlike SO_REUSEADDR on POSIX, Windows' would let a second engine take the same port;
    // exclusive use is what keeps the ports the engine's own.
    const BOOL on = TRUE;
    ::setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on),
                 sizeof on);
    const std::string where = address + " port " + std::to_string(port);
    if (::bind(socket, found->ai_addr, static_cast<int>(found->ai_addrlen)) != 0)
        ThrowSocketError("bind " + where);
    if (kind == SocketKind::Stream && ::listen(socket, 128) != 0)
        ThrowSocketError("listen " + where);
    sockaddr_storage bound{};
    int length = sizeof bound;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &length);
    boundPort =
        ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                          : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    return owner.Release();
}

ResolvedName ResolveName(const std::string& name) {
    try {
        StartWinsock();
    } catch (const std::system_error& error) {
        return {{}, error.what()};
    }
    ADDRINFOW hints{};
    // Every family; one socket type, so that each address comes once.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    ADDRINFOW* found = nullptr;
    if (const int error = ::GetAddrInfoW(win32::Widen(name).c_str(), nullptr, &hints, &found);
        error != 0)
        return {{}, ErrorText(error)};
    const std::unique_ptr<ADDRINFOW, decltype(&::FreeAddrInfoW)> owned(found, ::FreeAddrInfoW);
    ResolvedName resolved;
    for (const ADDRINFOW* entry = found; entry != nullptr; entry = entry->ai_next) {
        wchar_t text[NI_MAXHOST] = {};
        if (::GetNameInfoW(entry->ai_addr, static_cast<socklen_t>(entry->ai_addrlen), text,
                           NI_MAXHOST, nullptr, 0, NI_NUMERICHOST) != 0)
            continue;
        resolved.Add({win32::Narrow(text), entry->ai_family == AF_INET6});
    }
    if (resolved.addresses.empty())
        resolved.failure = "no address";
    return resolved;
}

SocketHandle AcceptConnection(SocketHandle listener, bool& noRoom) {
    const SocketHandle socket = Ours(::accept(Native(listener), nullptr, nullptr));
    const int error = socket == noSocket ? ::WSAGetLastError() : 0;
    noRoom = error == WSAEMFILE || error == WSAENOBUFS;
    return socket;
}

// Windows counts sockets against no per-process table: they run out only as memory does,
// and a descriptor held back would free none of that.
void RaiseDescriptorLimit() {}

std::size_t DescriptorsLeft() {
    return std::numeric_limits<std::size_t>::max();
}

SpareDescriptor::SpareDescriptor() = default;

SpareDescriptor::~SpareDescriptor() = default;

void SpareDescriptor::Release() {}

void SpareDescriptor::Hold() {}

void CloseSocket(SocketHandle socket) {
    if (socket != noSocket)
        ::closesocket(Native(socket));
}

void ShutdownSocket(SocketHandle socket) {
    ::shutdown(Native(socket), SD_BOTH);
}

void SetSendTimeout(SocketHandle socket, int seconds) {
    const DWORD milliseconds = static_cast<DWORD>(seconds) * 1000;
    ::setsockopt(Native(socket), SOL_SOCKET, SO_SNDTIMEO,
                 reinterpret_cast<const char*>(&milliseconds), sizeof milliseconds);
}

bool SendAll(SocketHandle socket, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const int count = ::send(Native(socket), reinterpret_cast<const char*>(bytes.data()),
                                 ChunkSize(bytes.size()), 0);
        if (count <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
    return true;
}

std::ptrdiff_t Receive(SocketHandle socket, std::span<std::uint8_t> buffer) {
    return ::recv(Native(socket), reinterpret_cast<char*>(buffer.data()), ChunkSize(buffer.size()),
                  0);
}

std::ptrdiff_t ReceiveFrom(SocketHandle socket, std::span<std::uint8_t> buffer, PeerAddress& from) {
    int length = sizeof from.bytes;
    const int count =
        ::recvfrom(Native(socket), reinterpret_cast<char*>(buffer.data()), ChunkSize(buffer.size()),
                   0, reinterpret_cast<sockaddr*>(from.bytes.data()), &length);
    from.length = length;
    return count;
}

void SendTo(SocketHandle socket, std::span<const std::uint8_t> bytes, const PeerAddress& to) {
    ::sendto(Native(socket), reinterpret_cast<const char*>(bytes.data()), ChunkSize(bytes.size()),
             0, reinterpret_cast<const sockaddr*>(to.bytes.data()), to.length);
}

SocketHandle StartConnecting(const std::string& address, std::uint16_t port, SocketKind kind) {
    StartWinsock();
    const NumericAddress owned = Numeric(address, port, kind, 0);
    const addrinfo* found = owned.get();
    OwnedSocket owner(Ours(win32::NotInheritedSocket(found->ai_family, found->ai_socktype)));
    const SOCKET socket = Native(owner.Get());
    u_long nonBlocking = 1;
    if (::ioctlsocket(socket, FIONBIO, &nonBlocking) != 0 ||
        (::connect(socket, found->ai_addr, static_cast<int>(found->ai_addrlen)) != 0 &&
         ::WSAGetLastError() != WSAEWOULDBLOCK))
        ThrowSocketError("connect " + address + " port " + std::to_string(port));
    return owner.Release();
}

int ConnectionError(SocketHandle socket) {
    int error = 0;
    int size = sizeof error;
    if (::getsockopt(Native(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error),
                     &size) != 0)
        return ::WSAGetLastError();
    return error;
}

// select, which every Windows has, where the engine's WaitReadable takes WSAPoll (Vista on).
// A connection that fails is reported in the exception set, not as writable, so a wait for
// writable takes both. Each set holds the one socket, and select leaves in a set only the
// ready ones: a set's count says it all, without FD_ISSET's import.
bool WaitFor(SocketHandle socket, Readiness readiness, int timeoutMs) {
    fd_set ready{1, {Native(socket)}};
    fd_set failed{1, {Native(socket)}};
    const bool writable = readiness == Readiness::Writable;
    timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    const int count = ::select(0, writable ? nullptr : &ready, writable ? &ready : nullptr,
                               writable ? &failed : nullptr, &timeout);
    return count > 0 && (ready.fd_count == 1 || (writable && failed.fd_count == 1));
}

// Winsock waits on sockets only, so the signal is a loopback datagram socket connected to
// itself: what it sends, it receives.
WakeSignal::WakeSignal() {
    std::uint16_t port = 0;
    m_read = BindSocket("127.0.0.1", 0, SocketKind::Datagram, port);
    sockaddr_in self{};
    self.sin_family = AF_INET;
    self.sin_port = htons(port);
    self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    u_long nonBlocking = 1;
    if (::connect(Native(m_read), reinterpret_cast<sockaddr*>(&self), sizeof self) != 0 ||
        ::ioctlsocket(Native(m_read), FIONBIO, &nonBlocking) != 0) {
        const int error = ::WSAGetLastError();
        CloseSocket(m_read);
        ::WSASetLastError(error);
        ThrowSocketError("connect the wake signal");
    }
    m_write = m_read;
}

WakeSignal::~WakeSignal() {
    CloseSocket(m_read);
}

void WakeSignal::Raise() {
    const char byte = 1;
    ::send(Native(m_write), &byte, 1, 0);
}

void WakeSignal::Drain() {
    char bytes[256];
    while (::recv(Native(m_read), bytes, sizeof bytes, 0) > 0) {
    }
}

} // namespace platform
