/*
 * Maps the numbers of two POP3 account settings to translated texts by their position in static
 * arrays.
 */
#include "Pop3.h"

#include "VpbTextTable.h"

#include <QCoreApplication>

const QString &Pop3::textAuth(unsigned int auth)
{
    static const std::array<QString, 2> texts = {
        QCoreApplication::translate("QObject", "Plain"),
        QCoreApplication::translate("QObject", "APOP"),
    };
    return VpbTextTable::at(texts, auth);
}

const QString &Pop3::textMode(unsigned int mode)
{
    // The empty entry keeps index 0 occupied, so 1 stays Special port and 2 STLS command.
    static const std::array<QString, 3> texts = {
        QString(),
        QCoreApplication::translate("QObject", "Special port"),
        QCoreApplication::translate("QObject", "STLS command"),
    };
    return VpbTextTable::at(texts, mode);
}
