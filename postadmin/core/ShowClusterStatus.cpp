/*
 * Translates cluster role and priority numbers into display texts, each through a static array
 * indexed by the number.
 */
#include "ShowClusterStatus.h"

#include "VpbTextTable.h"

#include <QCoreApplication>

const QString &ShowClusterStatus::textRole(unsigned int role)
{
    static const std::array<QString, 3> texts = {
        QCoreApplication::translate("QObject", "None"),
        QCoreApplication::translate("QObject", "Client"),
        QCoreApplication::translate("QObject", "Controller"),
    };
    return VpbTextTable::at(texts, role);
}

const QString &ShowClusterStatus::textPriority(unsigned int priority)
{
    // Runs from high to low: 0 is High and 2 is Low, so a smaller number means a higher priority.
    static const std::array<QString, 3> texts = {
        QCoreApplication::translate("QObject", "High"),
        QCoreApplication::translate("QObject", "Medium"),
        QCoreApplication::translate("QObject", "Low"),
    };
    return VpbTextTable::at(texts, priority);
}
