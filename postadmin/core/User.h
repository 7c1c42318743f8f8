#pragma once

#include <QString>

// Texts of the user and group rows.
class User
{
public:
    User() = delete;

    // The source of a row clamped to 0 (internal database) or 1 (directory
    // service).
    static int getRowSource(int source);
    static const QString &textRowSource(unsigned int source);
};
