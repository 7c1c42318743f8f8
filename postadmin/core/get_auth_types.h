#pragma once

#include <QString>

// Texts of the server procedure "get_auth_types()".
class get_auth_types
{
public:
    get_auth_types() = delete;

    // The translated name of an authentication method the console knows
    // (exact, case-sensitive match); any other name comes back unchanged.
    // Translated on every call, nothing is kept.
    static QString transAuth(const QString &name);
};
