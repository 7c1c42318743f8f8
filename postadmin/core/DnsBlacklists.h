#pragma once

#include <QString>

// Texts of the server table "DnsBlacklists".
class DnsBlacklists
{
public:
    DnsBlacklists() = delete;

    // 0 block, 1 change the score (direction from `increase`), 2 raise it.
    static const QString &textAction(unsigned int action, bool increase);
};
