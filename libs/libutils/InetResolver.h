#pragma once

#include "TinyTypes.h"

#include <netinet/in.h>
#include <string>

namespace vardo::utils {

// The one way the address classes reach the name service. The system's
// resolver is used unless another one is installed (tests install fakes).
// Every operation gives the resolver's error text in `error` on failure.
class InetResolver
{
public:
    virtual ~InetResolver();

    // The first IPv4 address of `name`, in host byte order.
    virtual bool resolve4(const std::string &name, ipaddr &address, std::string &error) = 0;
    // The first IPv6 address of `name`.
    virtual bool resolve6(const std::string &name, in6_addr &address, std::string &error) = 0;
    // The name of an IPv4 address given in host byte order; an address
    // without a name fails.
    virtual bool reverse4(ipaddr address, std::string &name, std::string &error) = 0;
    // The official name of an IPv6 address.
    virtual bool reverse6(const in6_addr &address, std::string &name, std::string &error) = 0;

    // The resolver in use.
    static InetResolver &current();
    // Installs `resolver` (null: the system's) and returns the one before,
    // or null when that was the system's. The caller keeps ownership.
    static InetResolver *install(InetResolver *resolver);
};

} // namespace vardo::utils
