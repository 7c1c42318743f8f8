#pragma once

// What the connected server offers. GUI thread only; neither talks to the
// server.

#include <QString>

class DBTable;

// True when a row of the loaded "GetCapabilities()" table has exactly
// `capability` (case-sensitive) in its "Capability" column.
bool vpbUtIsInGetCapabilities(const DBTable &capabilities, const QString &capability);
// True when the server version of the registry ("serverversion", empty when
// unset) is `version` or higher; the three numbers compare numerically.
bool vpbUtIsServerVersionSameOrHigher(const QString &version);
