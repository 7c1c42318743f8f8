/*
 * Stores the message; what() returns a reference into the exception itself.
 */
#include "Exception.h"

namespace vardo::utils {

Exception::Exception(const std::string &what) : _what(what) {}

const std::string &Exception::what() const
{
    return _what;
}

} // namespace vardo::utils
