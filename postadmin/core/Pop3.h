#pragma once

#include <QString>

// Texts of the POP3 account table.
class Pop3
{
public:
    Pop3() = delete;

    // Authentication of a POP3 account.
    static const QString &textAuth(unsigned int auth);
    // Secure mode of a POP3 account; 0 (none) is the empty text.
    static const QString &textMode(unsigned int mode);
};
