#pragma once

#include <cstdint>

// Fixed-width names shared by the base runtime library and its callers.
namespace vardo {

using int64 = std::int64_t;
using uint64 = std::uint64_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using uint16 = std::uint16_t;
using uint8 = std::uint8_t;
using uint = unsigned int;

// An IPv4 address as a 32-bit number; each operation states its byte order.
using ipaddr = std::uint32_t;

// A socket descriptor.
using SOCKET = int;

} // namespace vardo
