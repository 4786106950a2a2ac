/*
 * Runs the rungs of probing a database server over sockets: resolving its name, asking the Browser
 * service for an instance's TCP port, connecting, and exchanging pre-login packets. Each rung has
 * its own deadline of SocketServerProbe::rungDeadline. Each reports whether it passed, with a
 * reason text on failure and a port where it finds one. The public methods wrap each rung in Live,
 * which runs it through m_live and hands back the result.
 */
#include "platform/rules/network/SocketServerProbe.h"

#include "platform/ErrorText.h"
#include "platform/HostComputerName.h"
#include "platform/Sockets.h"
#include "platform/rules/network/BrowserResponse.h"
#include "platform/rules/network/PreLogin.h"

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <thread>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* noAnswer = "no answer";

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    // Rounds up, so 0.2 ms left gives 1 rather than 0. A deadline already passed gives 0.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A stream connected within the deadline, or why not.
RungResult Connected(const std::string& address, std::uint16_t port, Clock::time_point deadline,
                     std::unique_ptr<OwnedSocket>& socket) {
    try {
        // A failure to start connecting comes back as a system_error, and its text becomes the
        // reason.
        socket = std::make_unique<OwnedSocket>(StartConnecting(address, port, SocketKind::Stream));
    } catch (const std::system_error& error) {
        return {false, error.what()};
    }
    // The wait only tells that the attempt has ended in time. ConnectionError is checked
    // afterwards to tell success from failure.
    if (!WaitFor(socket->Get(), Readiness::Writable, MillisecondsLeft(deadline)))
        return {false, noAnswer};
    if (const int error = ConnectionError(socket->Get()); error != 0)
        return {false, ErrorText(error)};
    // On success, the connected socket stays in the caller's socket for further use.
    return {true, {}, 0};
}

RungResult BrowserRung(const std::string& address, const std::string& instance) {
    const Clock::time_point deadline = Clock::now() + SocketServerProbe::rungDeadline;
    std::unique_ptr<OwnedSocket> socket;
    try {
        socket = std::make_unique<OwnedSocket>(
            StartConnecting(address, browserPort, SocketKind::Datagram));
    } catch (const std::system_error& error) {
        return {false, error.what()};
    }
    const std::string request = InstanceRequest(instance);
    // 65536 bytes holds any UDP datagram, so no response is cut short.
    std::array<std::uint8_t, 65536> datagram{};
    // Sent again each second: a datagram may be lost, and a browser may still be starting.
    while (Clock::now() < deadline) {
        SendAll(socket->Get(), Bytes(request));
        // Each wait ends at the next resend or at the deadline, whichever comes first.
        const Clock::time_point again = std::min(deadline, Clock::now() + 1s);
        while (WaitFor(socket->Get(), Readiness::Readable, MillisecondsLeft(again))) {
            const std::ptrdiff_t size = Receive(socket->Get(), datagram);
            // A port that nothing listens on refuses the datagram, and the socket says so.
            if (size < 0)
                return {false, ErrorText(LastError())};
            const auto instances = ParseResponse(
                std::string_view(reinterpret_cast<const char*>(datagram.data()), size));
            // A datagram that is not a Browser response is skipped, and the wait goes on.
            if (!instances)
                continue;
            const ServerInstance* found = FindInstance(*instances, instance);
            // The first valid response decides the outcome: an instance it does not list fails at
            // once.
            if (found == nullptr)
                return {false, "no such instance"};
            if (!found->tcpPort)
                return {false, "no TCP port"};
            return {true, {}, *found->tcpPort};
        }
    }
    return {false, noAnswer};
}

RungResult ConnectRung(const std::string& address, std::uint16_t port) {
    std::unique_ptr<OwnedSocket> socket;
    // Only connecting matters here; the socket is dropped when the function returns.
    return Connected(address, port, Clock::now() + SocketServerProbe::rungDeadline, socket);
}

RungResult PreLoginRung(const std::string& address, std::uint16_t port) {
    const Clock::time_point deadline = Clock::now() + SocketServerProbe::rungDeadline;
    std::unique_ptr<OwnedSocket> socket;
    if (RungResult connected = Connected(address, port, deadline, socket); !connected.passed)
        return connected;
    if (!SendAll(socket->Get(), Bytes(prelogin::Request())))
        return {false, ErrorText(LastError())};
    std::string answer;
    std::array<std::uint8_t, 4096> buffer{};
    for (;;) {
        // PacketLength stays 0 until a header with a usable length has arrived, so reading goes on
        // until then.
        const std::size_t wanted = prelogin::PacketLength(answer);
        if (wanted != 0 && answer.size() >= wanted)
            break;
        if (!WaitFor(socket->Get(), Readiness::Readable, MillisecondsLeft(deadline)))
            return {false, answer.empty() ? noAnswer : "an answer cut short"};
        const std::ptrdiff_t size = Receive(socket->Get(), buffer);
        if (size <= 0)
            return {false, size == 0 ? "the connection was closed" : ErrorText(LastError())};
        answer.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(size));
        // Anything but a tabular result, or a header that gives no length, is no server's
        // answer, whatever length its bytes would seem to give.
        if (!prelogin::MayBeAnswer(answer))
            break;
    }
    // Only the bytes the header counts are checked; anything received after them is ignored.
    if (!prelogin::IsAnswer(answer.substr(0, prelogin::PacketLength(answer))))
        return {false, "not a database server's answer"};
    return {true, {}, 0};
}

// The resolver cannot be stopped: it answers on a thread of its own, and one that takes
// longer than the deadline is left to finish alone.
RungResult ResolveRung(const std::string& name, const std::string& address) {
    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<ResolvedName> resolved;
    };
    // The state is held by a shared_ptr, so the detached thread can still write to it after this
    // function has returned on timeout.
    const auto shared = std::make_shared<Shared>();
    std::thread([shared, name] {
        // On the server itself, its name is its own and finds this computer as on Windows.
        ResolvedName resolved = ResolveComputerName(name);
        // The result is set under the mutex and the wait_for predicate checks it again, so a
        // notify that comes before the wait begins is not lost.
        const std::lock_guard lock(shared->mutex);
        shared->resolved = std::move(resolved);
        shared->done.notify_one();
    }).detach();
    std::unique_lock lock(shared->mutex);
    if (!shared->done.wait_for(lock, SocketServerProbe::rungDeadline,
                               [&] { return shared->resolved.has_value(); }))
        return {false, noAnswer};
    const ResolvedName& resolved = *shared->resolved;
    if (resolved.addresses.empty())
        return {false, resolved.failure};
    std::string addresses;
    for (const auto& found : resolved.addresses) {
        // Passes when any resolved address equals the expected address exactly as text. Otherwise
        // the reason lists every address found.
        if (found.numeric == address)
            return {true, {}, 0};
        addresses += (addresses.empty() ? "" : ", ") + found.numeric;
    }
    return {false, addresses};
}

} // namespace

RungResult SocketServerProbe::Live(const std::function<RungResult()>& rung) {
    RungResult result;
    // The lambda that m_live.Run is given fills result in by reference.
    m_live.Run([&] { result = rung(); });
    return result;
}

RungResult SocketServerProbe::AskBrowser(const std::string& address, const std::string& instance) {
    // Each public method passes its matching rung through Live.
    return Live([&] { return BrowserRung(address, instance); });
}

RungResult SocketServerProbe::Connect(const std::string& address, std::uint16_t port) {
    return Live([&] { return ConnectRung(address, port); });
}

RungResult SocketServerProbe::PreLogin(const std::string& address, std::uint16_t port) {
    return Live([&] { return PreLoginRung(address, port); });
}

RungResult SocketServerProbe::Resolve(const std::string& name, const std::string& address) {
    return Live([&] { return ResolveRung(name, address); });
}

} // namespace platform
