/*
 * Handles 16-byte addresses much as the IPv4 class handles its own. getByName() tries the
 * any-address spellings, then inet_pton(), and asks InetResolver last; what it returns already
 * carries the given text as its name. An address built without a name gets one from getHostName(),
 * which stores it in mutable members on first success.
 */
#include "Inet6Address.h"

#include "CantResolveException.h"
#include "InetResolver.h"

#include <arpa/inet.h>
#include <cstring>

namespace vardo::utils {

namespace {

bool isAny(const in6_addr &a)
{
    static const in6_addr zero{};
    return std::memcmp(&a, &zero, sizeof a) == 0;
}

} // namespace

Inet6Address::Inet6Address()
    : ip{}
    , isResolved(false)
{
}

Inet6Address::Inet6Address(in6_addr address)
    : ip(address)
    , isResolved(false)
{
}

Inet6Address::Inet6Address(in6_addr address, const std::string &name)
    : ip(address)
    , hostname(name)
    , isResolved(true)
{
}

Inet6Address::Inet6Address(const Inet6Address &other) = default;

void Inet6Address::operator=(const Inet6Address &other)
{
    if (this == &other)
        return;
    ip = other.ip;
    hostname = other.hostname;
    isResolved = other.isResolved;
}

Inet6Address::~Inet6Address() = default;

std::ostream &Inet6Address::write(std::ostream &out) const
{
    // The longest IPv6 text takes 46 bytes with its terminator, so inet_ntop() has room to spare.
    char text[100];
    if (::inet_ntop(AF_INET6, &ip, text, sizeof text))
        out << text;
    return out;
}

std::string Inet6Address::getHostName() const
{
    if (isResolved)
        return hostname;
    // Answered here, since the unspecified address belongs to no host that could be looked up.
    if (isAny(ip)) {
        hostname = "::";
        isResolved = true;
        return hostname;
    }
    std::string name;
    std::string error;
    // A failure throws before anything is stored, so a later call tries again.
    if (!InetResolver::current().reverse6(ip, name, error))
        throw CantResolveException("Cant resolve host: " + toString() + " (error " + error + ")");
    hostname = name;
    isResolved = true;
    return hostname;
}

Inet6Address Inet6Address::getByName(const std::string &name)
{
    if (name.empty() || name == "0" || name == "::")
        return Inet6Address(in6_addr{}, name);
    in6_addr address{};
    // inet_pton() returns 0 for text that is no IPv6 literal, and such text goes on to the
    // resolver as a name.
    if (::inet_pton(AF_INET6, name.c_str(), &address) == 1)
        return Inet6Address(address, name);
    std::string error;
    if (!InetResolver::current().resolve6(name, address, error))
        throw CantResolveException("Cant resolve host: " + name + " (error " + error + ")");
    return Inet6Address(address, name);
}

bool Inet6Address::hostIsIp(const std::string &)
{
    return false;
}

Inet6Address Inet6Address::any()
{
    return Inet6Address();
}

} // namespace vardo::utils
