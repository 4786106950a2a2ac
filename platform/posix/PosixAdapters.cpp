/*
 * Lists this host's IPv4 addresses by sending a netlink RTM_GETADDR dump request on a
 * NETLINK_ROUTE socket and reading the kernel's replies until NLMSG_DONE, an error message or a
 * failed receive. Each RTM_NEWADDR message goes through AddressOf, which reads the address text,
 * whether its valid lifetime is finite, and the adapter name from the interface index. A failure
 * ends the listing early with what was gathered so far rather than raising.
 */
#include "platform/posix/PosixAdapters.h"

#include "platform/posix/FileDescriptor.h"

#include <arpa/inet.h>
#include <array>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <optional>
#include <sys/socket.h>

namespace platform {
namespace {

// An address without a lifetime is kept until it is removed: a fixed one.
constexpr std::uint32_t forever = 0xFFFFFFFF;

// The dump request as the kernel reads it: the netlink header directly followed by the address
// message that picks the family.
struct Request {
    nlmsghdr header;
    ifaddrmsg message;
};

// One RTM_NEWADDR message's IPv4 address, with its adapter's name and whether it expires.
std::optional<AdapterAddress> AddressOf(const nlmsghdr* header) {
    const auto* message = static_cast<const ifaddrmsg*>(NLMSG_DATA(header));
    if (message->ifa_family != AF_INET)
        return std::nullopt;
    AdapterAddress found;
    bool hasAddress = false;
    int length = static_cast<int>(IFA_PAYLOAD(header));
    for (const rtattr* attribute = IFA_RTA(message); RTA_OK(attribute, length);
         attribute = RTA_NEXT(attribute, length)) {
        // IFA_LOCAL overwrites any earlier address, while IFA_ADDRESS is taken only while none is
        // held, so IFA_LOCAL wins in either order.
        if (attribute->rta_type == IFA_LOCAL ||
            (attribute->rta_type == IFA_ADDRESS && !hasAddress)) {
            std::array<char, INET_ADDRSTRLEN> text{};
            ::inet_ntop(AF_INET, RTA_DATA(attribute), text.data(), text.size());
            found.address = text.data();
            hasAddress = true;
        } else if (attribute->rta_type == IFA_CACHEINFO) {
            const auto* lifetime = static_cast<const ifa_cacheinfo*>(RTA_DATA(attribute));
            found.dhcp = lifetime->ifa_valid != forever;
        }
    }
    std::array<char, IF_NAMESIZE> name{};
    // Addresses starting with 127. are dropped, as are those whose interface index no longer names
    // an adapter.
    if (!hasAddress || found.address.rfind("127.", 0) == 0 ||
        ::if_indextoname(message->ifa_index, name.data()) == nullptr)
        return std::nullopt;
    found.adapter = name.data();
    return found;
}

} // namespace

std::vector<AdapterAddress> PosixAdapters::IPv4Addresses() {
    const posix::FileDescriptor socket(
        ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
    if (!socket.Valid())
        return {};
    Request request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(ifaddrmsg));
    request.header.nlmsg_type = RTM_GETADDR;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.message.ifa_family = AF_INET;
    if (::send(socket.Get(), &request, request.header.nlmsg_len, 0) < 0)
        return {};

    std::vector<AdapterAddress> addresses;
    // Aligned for nlmsghdr because headers are read in place through casts into this buffer.
    alignas(nlmsghdr) std::array<char, 16384> buffer{};
    for (;;) {
        const ssize_t size = ::recv(socket.Get(), buffer.data(), buffer.size(), 0);
        if (size <= 0)
            return addresses;
        int left = static_cast<int>(size);
        for (auto* header = reinterpret_cast<const nlmsghdr*>(buffer.data());
             NLMSG_OK(header, left); header = NLMSG_NEXT(header, left)) {
            if (header->nlmsg_type == NLMSG_DONE || header->nlmsg_type == NLMSG_ERROR)
                return addresses;
            if (header->nlmsg_type != RTM_NEWADDR)
                continue;
            if (std::optional<AdapterAddress> address = AddressOf(header))
                addresses.push_back(*std::move(address));
        }
    }
}

} // namespace platform
