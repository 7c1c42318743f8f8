#pragma once

#include <QStringList>

class SimEngine;

// The advanced options: the miscellaneous switches of "Misc", the security
// policy ("Security") with the authentication methods the server knows
// (get_auth_methods()) and the unlocking of locked accounts
// (ResetLockoutTracker()), and the server's directories with the storage
// watchdog's limits ("Directories", also read by the backup and archiving
// pages), the HTTP proxy ("HttpProxy"), master authentication ("Cluster"),
// the update checker ("Update", UpdateCheck() and the add-on versions) and
// the web-mail options ("Http").
void installAdvanced(SimEngine &engine);

namespace SimAdvanced {
// The names get_auth_methods() answers, in its order.
QStringList authMethods();
} // namespace SimAdvanced
