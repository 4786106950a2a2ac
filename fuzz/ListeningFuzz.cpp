// Where the engine listens under this computer's name, given any host file: the addresses
// the file gives the name "setupbox", in its order, then 127.0.0.1 once; bound through a
// stand-in where only loopback addresses take a socket and, as the first byte says, a port
// is taken on some of them. Every address is either bound or skipped with its reason, all on
// one port; none is left open when the engine cannot listen at all, and then none could be.
//
// Input: a byte choosing the port (odd: 1434, else a free one) and which addresses have the
// port taken (bit n: the n-th address, from the second bit on), then the host file.
#include "engine/Listening.h"
#include "tests/engine/FakeBinder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::cerr << "listening_fuzz: " << what << "\n";
    std::abort();
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// What a resolver reading only this host file gives for the name: the first field of each
// line that names it, each address once.
platform::ResolvedName Resolved(const std::string& hosts, const std::string& name) {
    platform::ResolvedName resolved;
    std::istringstream lines(hosts);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string address, alias;
        fields >> address;
        while (fields >> alias)
            if (Lower(alias) == Lower(name))
                resolved.Add({address, address.find(':') != std::string::npos});
    }
    if (resolved.addresses.empty())
        resolved.failure = "no address";
    return resolved;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t choice = data[0];
    const std::string hosts(reinterpret_cast<const char*>(data) + 1, size - 1);
    const platform::ResolvedName resolved = Resolved(hosts, "setupbox");
    std::vector<std::string> addresses;
    try {
        addresses = engine::ComputerNameAddresses("SETUPBOX", resolved);
    } catch (const std::runtime_error&) {
        if (!resolved.addresses.empty())
            Fail("a name with addresses refused");
        return 0;
    }
    std::vector<std::string> expected;
    for (const platform::ResolvedName::Address& address : resolved.addresses)
        expected.push_back(address.numeric);
    if (std::find(expected.begin(), expected.end(), "127.0.0.1") == expected.end())
        expected.push_back("127.0.0.1");
    if (addresses != expected)
        Fail("not the name's addresses in the resolver's order, then 127.0.0.1 once");

    const std::uint16_t port = (choice & 1) != 0 ? 1434 : 0;
    testing_support::FakeBinder binder;
    std::vector<bool> bindable;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const bool loopback = addresses[i].starts_with("127.");
        if (!loopback)
            binder.stale.insert(addresses[i]);
        const bool taken = i < 7 && (choice >> (i + 1) & 1) != 0;
        // A fixed port taken, or the first free port, which another address may have got.
        if (taken)
            binder.taken.insert({addresses[i], port != 0 ? port : std::uint16_t{50000}});
        bindable.push_back(loopback && !(taken && port != 0));
    }
    std::uint16_t boundPort = 0;
    try {
        const engine::Listeners listeners = engine::BindEveryAddress(
            addresses, port, platform::SocketKind::Stream, boundPort, binder);
        if (listeners.sockets.size() != listeners.addresses.size() ||
            listeners.addresses.size() + listeners.skipped.size() != addresses.size())
            Fail("an address neither bound nor skipped, or both");
        if (std::set(listeners.sockets.begin(), listeners.sockets.end()) != binder.open)
            Fail("a socket left open that is not among those bound");
        std::size_t next = 0;
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            const bool bound =
                next < listeners.addresses.size() && listeners.addresses[next] == addresses[i];
            if (bound != bindable[i])
                Fail("an address bound that cannot be, or skipped that can");
            next += bound ? 1 : 0;
        }
        if (port != 0 && boundPort != port)
            Fail("bound on another port than the one asked for");
    } catch (const std::runtime_error&) {
        if (!binder.open.empty())
            Fail("sockets left open when none could be bound");
        if (std::find(bindable.begin(), bindable.end(), true) != bindable.end())
            Fail("gave up where an address could be bound");
    }
    return 0;
}
