/*
 * Limits a row's source number to the two known values and looks up its text.
 */
#include "User.h"

#include "VpbTextTable.h"

#include <QCoreApplication>

#include <algorithm>

int User::getRowSource(int source)
{
    // For example, -3 becomes 0 and 7 becomes 1.
    return std::clamp(source, 0, 1);
}

const QString &User::textRowSource(unsigned int source)
{
    static const std::array<QString, 2> texts = {
        QCoreApplication::translate("QObject", "Internal"),
        QCoreApplication::translate("QObject", "LDAP"),
    };
    return VpbTextTable::at(texts, source);
}
