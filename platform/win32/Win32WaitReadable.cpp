// Apart from the other sockets' functions, so that only the programs that wait on sockets
// (the stand-in engine, which needs Vista) carry WSAPoll, which XP lacks.
#include "platform/Sockets.h"

#include <winsock2.h>

#include <vector>

namespace platform {

WaitOutcome WaitReadable(std::span<Watched> watched, int timeoutMs) {
    std::vector<WSAPOLLFD> sockets;
    for (const Watched& one : watched)
        sockets.push_back({static_cast<SOCKET>(one.socket), POLLRDNORM, 0});
    const int ready = ::WSAPoll(sockets.data(), static_cast<ULONG>(sockets.size()), timeoutMs);
    // A closed or failed connection is readable too: the read then tells what happened.
    for (std::size_t i = 0; i < watched.size(); ++i)
        watched[i].readable =
            ready > 0 && (sockets[i].revents & (POLLRDNORM | POLLHUP | POLLERR)) != 0;
    return ready > 0 ? WaitOutcome::Readable
                     : (ready == 0 ? WaitOutcome::TimedOut : WaitOutcome::Failed);
}

} // namespace platform
