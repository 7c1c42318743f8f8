#pragma once

// Bits of the rights word a full login returns.
namespace DBRights {
inline constexpr unsigned int Read = 1;
// May modify data.
inline constexpr unsigned int Write = 2;
} // namespace DBRights
