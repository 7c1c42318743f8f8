#pragma once

#include "InetAddress.h"
#include "TinyTypes.h"

#include <memory>
#include <string>

namespace vardo::utils {

// An IPv4 address in host byte order (the first number of the dotted form
// is the most significant byte), with its host name once known.
class Inet4Address : public InetAddress
{
public:
    using ipaddr = vardo::ipaddr;
    using Raw = ipaddr;
    using Ptr = std::shared_ptr<Inet4Address>;

    // The address 0, no name.
    Inet4Address();
    // A host-order address, no name yet.
    explicit Inet4Address(unsigned int address);
    // An address and its name: resolved.
    Inet4Address(unsigned int address, const std::string &name);
    Inet4Address(const Inet4Address &other);
    void operator=(const Inet4Address &other);
    ~Inet4Address() override;

    // Dotted form, each byte in the stream's number format.
    std::ostream &write(std::ostream &out) const override;
    // The host name: the given one, "0.0.0.0" for the address 0, otherwise
    // a reverse lookup kept once it succeeds. Raises CantResolveException.
    std::string getHostName() const override;

    ipaddr getAddress() const { return ip; }
    ipaddr getAddressNet() const;

    // The address of a dotted text (each group read as decimal) or of a
    // name; the result keeps `name` as passed. "0" and "" give the
    // any-address without a lookup; a text of only digits and dots that is
    // no address is refused without asking the resolver. Raises
    // CantResolveException.
    static Inet4Address getByName(const std::string &name);
    // Whether the text is a dotted IPv4 address: four groups of one to
    // three digits, each at most 255.
    static bool hostIsIp(const std::string &text);
    static Inet4Address any();

private:
    // Reverse lookup of a dotted text; `error` gets the resolver's text.
    bool ipToHostName(const std::string &addr, std::string &host, std::string &error) const;

    ipaddr ip;
    mutable std::string hostName;
    mutable bool isResolved;
};

} // namespace vardo::utils
