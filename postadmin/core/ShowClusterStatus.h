#pragma once

#include <QString>

// Texts of the server procedure "ShowClusterStatus()".
class ShowClusterStatus
{
public:
    ShowClusterStatus() = delete;

    // Role of a cluster node.
    static const QString &textRole(unsigned int role);
    // Priority of a cluster node.
    static const QString &textPriority(unsigned int priority);
};
