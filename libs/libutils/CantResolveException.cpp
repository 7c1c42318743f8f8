/*
 * Passes the message through to std::runtime_error, whose what() returns it.
 */
#include "CantResolveException.h"

namespace vardo::utils {

CantResolveException::CantResolveException(const std::string &message)
    : inherited(message)
{
}

CantResolveException::~CantResolveException() = default;

} // namespace vardo::utils
