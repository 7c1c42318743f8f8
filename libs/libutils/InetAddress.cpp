/*
 * Builds toString() and operator<< on the virtual write(), so derived classes define the text
 * once.
 */
#include "InetAddress.h"

#include <sstream>

namespace vardo::utils {

std::string InetAddress::toString() const
{
    std::ostringstream s;
    write(s);
    return s.str();
}

std::ostream &operator<<(std::ostream &out, const InetAddress &address)
{
    return address.write(out);
}

} // namespace vardo::utils
