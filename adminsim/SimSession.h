#pragma once

#include <QString>

// Who sends a statement: the session number (0 for an information-only
// login), the login's user name and its rights word.
struct SimSession
{
    quint32 id = 0;
    QString user;
    quint32 rights = 0;

    bool canWrite() const { return rights & 2u; }
};
