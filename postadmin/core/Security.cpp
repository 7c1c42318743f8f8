/*
 * Maps a policy number to its translated text by position in a static array, so inserting an entry
 * would shift the meaning of later numbers.
 */
#include "Security.h"

#include "VpbTextTable.h"

#include <QCoreApplication>

const QString &Security::textMode(unsigned int mode)
{
    static const std::array<QString, 3> texts = {
        QCoreApplication::translate("QObject", "No restrictions"),
        QCoreApplication::translate("QObject", "Require secure authentication"),
        QCoreApplication::translate("QObject", "Require encrypted connection"),
    };
    return VpbTextTable::at(texts, mode);
}
