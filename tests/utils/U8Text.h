#pragma once

// UTF-8 literals (u8"...") as the std::string the character-set functions take.

#include <string>

inline std::string u8(const char8_t *s)
{
    return std::string(reinterpret_cast<const char *>(s));
}
