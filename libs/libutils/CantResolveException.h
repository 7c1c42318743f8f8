#pragma once

#include <stdexcept>
#include <string>

namespace vardo::utils {

// Raised when a host name or an address cannot be resolved.
class CantResolveException : public std::runtime_error
{
public:
    using inherited = std::runtime_error;

    explicit CantResolveException(const std::string &message);
    ~CantResolveException() override;
};

} // namespace vardo::utils
