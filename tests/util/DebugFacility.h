#pragma once

// The process's debug facility, which the tests drive directly.

#include "UtDebugObject.h"

inline UtDebugObject &facility()
{
    return *UtDebugObject::s_instance;
}
