/*
 * Builds IPv4 addresses from dotted text or through InetResolver and finds their names on request.
 * getByName() settles literals and the any-address first and asks the resolver last, and its
 * result counts as resolved under the given text. For an address without a name, getHostName()
 * does a reverse lookup and stores the answer in mutable members, so even a const call can change
 * the object.
 */
#include "Inet4Address.h"

#include "CantResolveException.h"
#include "InetResolver.h"

#include <arpa/inet.h>
#include <netdb.h>

namespace vardo::utils {

namespace {

bool onlyDigitsAndDots(const std::string &s)
{
    return !s.empty() && s.find_first_not_of("0123456789.") == std::string::npos;
}

// The four groups of a text that passed hostIsIp, each read as decimal.
ipaddr parseDotted(const std::string &s)
{
    ipaddr address = 0;
    unsigned group = 0;
    for (char c : s) {
        if (c == '.') {
            address = (address << 8) | group;
            group = 0;
        } else {
            group = group * 10 + static_cast<unsigned>(c - '0');
        }
    }
    return (address << 8) | group;
}

} // namespace

Inet4Address::Inet4Address()
    : ip(0)
    , isResolved(false)
{
}

Inet4Address::Inet4Address(unsigned int address)
    : ip(address)
    , isResolved(false)
{
}

Inet4Address::Inet4Address(unsigned int address, const std::string &name)
    : ip(address)
    , hostName(name)
    , isResolved(true)
{
}

Inet4Address::Inet4Address(const Inet4Address &other) = default;

void Inet4Address::operator=(const Inet4Address &other)
{
    if (this == &other)
        return;
    ip = other.ip;
    hostName = other.hostName;
    isResolved = other.isResolved;
}

Inet4Address::~Inet4Address() = default;

std::ostream &Inet4Address::write(std::ostream &out) const
{
    out << ((ip >> 24) & 0xFFu) << '.' << ((ip >> 16) & 0xFFu) << '.' << ((ip >> 8) & 0xFFu) << '.' << (ip & 0xFFu);
    return out;
}

std::string Inet4Address::getHostName() const
{
    if (isResolved)
        return hostName;
    if (ip == 0) {
        hostName = "0.0.0.0";
        isResolved = true;
        return hostName;
    }
    std::string name;
    std::string error;
    // On failure isResolved stays false, so the next call asks again.
    if (!ipToHostName(toString(), name, error))
        throw CantResolveException("Can't resolve host: " + toString() + " (error " + error + ")");
    hostName = name;
    isResolved = true;
    return hostName;
}

bool Inet4Address::ipToHostName(const std::string &addr, std::string &host, std::string &error) const
{
    in_addr a;
    if (::inet_pton(AF_INET, addr.c_str(), &a) != 1) {
        error = ::hstrerror(HOST_NOT_FOUND);
        return false;
    }
    std::string name;
    if (!InetResolver::current().reverse4(ntohl(a.s_addr), name, error))
        return false;
    host = name;
    return true;
}

Inet4Address::ipaddr Inet4Address::getAddressNet() const
{
    return htonl(ip);
}

Inet4Address Inet4Address::getByName(const std::string &name)
{
    if (hostIsIp(name))
        return Inet4Address(parseDotted(name), name);
    if (name.empty() || name == "0")
        return Inet4Address(0, name);
    if (onlyDigitsAndDots(name))
        throw CantResolveException("Cant resolve host: " + name + " (error " + ::hstrerror(HOST_NOT_FOUND) + ")");
    ipaddr address = 0;
    std::string error;
    if (!InetResolver::current().resolve4(name, address, error))
        throw CantResolveException("Cant resolve host: " + name + " (error " + error + ")");
    if (address == 0xFFFFFFFFu)
        throw CantResolveException("Resolve ok. No address for host: " + name + " (error " + error + ")");
    return Inet4Address(address, name);
}

bool Inet4Address::hostIsIp(const std::string &text)
{
    int dots = 0;
    int digits = 0;
    int value = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            ++digits;
            value = value * 10 + (c - '0');
            // Checked at each digit, so value stays small and cannot overflow on a long run of
            // digits.
            if (digits > 3 || value > 255)
                return false;
        } else if (c == '.') {
            // Refuses an empty group, as in "1..2", and a fourth dot.
            if (digits == 0 || dots >= 3)
                return false;
            ++dots;
            digits = 0;
            value = 0;
        } else {
            return false;
        }
    }
    return dots == 3 && digits > 0;
}

Inet4Address Inet4Address::any()
{
    return Inet4Address(0);
}

} // namespace vardo::utils
