#pragma once

#include "InetAddress.h"

#include <memory>
#include <netinet/in.h>
#include <string>

namespace vardo::utils {

// An IPv6 address (16 bytes in network order) with its host name once known.
class Inet6Address : public InetAddress
{
public:
    using Raw = in6_addr;
    using Ptr = std::shared_ptr<Inet6Address>;

    // The any-address, no name.
    Inet6Address();
    explicit Inet6Address(in6_addr address);
    // An address and its name: resolved.
    Inet6Address(in6_addr address, const std::string &name);
    Inet6Address(const Inet6Address &other);
    void operator=(const Inet6Address &other);
    ~Inet6Address() override;

    // The standard text form (such as ::1); nothing when it cannot be made.
    std::ostream &write(std::ostream &out) const override;
    // The host name: the given one, "::" for the any-address, otherwise a
    // reverse lookup kept once it succeeds. Raises CantResolveException.
    std::string getHostName() const override;

    const in6_addr &getAddress() const { return ip; }
    // Already in network order.
    const in6_addr &getAddressNet() const { return ip; }

    // The address of an IPv6 text or a name; the result keeps `name` as
    // passed. "::", "0" and "" give the any-address and a literal address
    // its own value, both without a lookup. Raises CantResolveException.
    static Inet6Address getByName(const std::string &name);
    // Always false: only IPv4 texts count as addresses here.
    static bool hostIsIp(const std::string &text);
    static Inet6Address any();

private:
    in6_addr ip;
    mutable std::string hostname;
    mutable bool isResolved;
};

} // namespace vardo::utils
