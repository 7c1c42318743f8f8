#pragma once

#include <QString>

// Texts of the server table "AttachFilter".
class AttachFilter
{
public:
    AttachFilter() = delete;

    // What an attachment rule tests.
    static const QString &textType(unsigned int type);
    // Action of an attachment rule.
    static const QString &textAction(unsigned int action);
};
