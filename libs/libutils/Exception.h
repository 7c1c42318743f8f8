#pragma once

#include <string>

namespace vardo::utils {

// The base library's exception: one message. It is thrown by value and
// deliberately has no standard base class, so handlers for std::exception
// do not catch it.
class Exception
{
public:
    explicit Exception(const std::string &what);
    const std::string &what() const;

private:
    std::string _what;
};

} // namespace vardo::utils
