#pragma once

#include <memory>
#include <ostream>
#include <string>

namespace vardo::utils {

// An Internet address with an optional host name that is looked up on first
// request and kept. Objects are values; one object is used by one thread at
// a time.
class InetAddress
{
public:
    using Ptr = std::shared_ptr<InetAddress>;

    virtual ~InetAddress() = default;

    // Writes the address in its text form.
    virtual std::ostream &write(std::ostream &out) const = 0;
    // The host name, looked up once.
    virtual std::string getHostName() const = 0;

    // The text form written by write().
    std::string toString() const;
};

std::ostream &operator<<(std::ostream &out, const InetAddress &address);

} // namespace vardo::utils
