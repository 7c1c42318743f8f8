/*
 * Turns a call's direction code into text: 1 is incoming, 2 outgoing, and 0 has an empty entry.
 */
#include "FaxGetCurrentCalls.h"

#include "VpbTextTable.h"

#include <QCoreApplication>

const QString &FaxGetCurrentCalls::textDirection(unsigned int direction)
{
    static const std::array<QString, 3> texts = {
        QString(),
        QCoreApplication::translate("QObject", "Incoming"),
        QCoreApplication::translate("QObject", "Outgoing"),
    };
    return VpbTextTable::at(texts, direction);
}
