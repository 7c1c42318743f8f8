#pragma once

#include <QString>

// Texts of the security policy.
class Security
{
public:
    Security() = delete;

    // Security policy.
    static const QString &textMode(unsigned int mode);
};
