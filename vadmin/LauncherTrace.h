#pragma once

#include "UtDebugObject.h"

#include <QString>

// A step of the launcher's own work, in the debug output at routine level.
inline void launcherTrace(const QString &text)
{
    UtDebugObject::s_instance->debug(UtDebugObject::LevelRoutine, UtDebugObject::MessageType::code, text);
}
