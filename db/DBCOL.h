#pragma once

#include <cstdint>

// One entry of a static column set. A set is an array of entries ended by
// one whose name is null. `extra` is reserved and read by nothing.
struct DBCOL
{
    uint32_t type;
    const char *name;
    int32_t key;
    int32_t extra = 0;
};
