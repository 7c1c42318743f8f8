/*
 * Maps a delivery stage number to a translated text by its position in a static array built on the
 * first call.
 */
#include "ShowDelivery.h"

#include "VpbTextTable.h"

#include <QCoreApplication>

const QString &ShowDelivery::textStatus(unsigned int status)
{
    // Stage 0 is Starting and stage 6 is Finishing; the order must match the numbers passed in.
    static const std::array<QString, 7> texts = {
        QCoreApplication::translate("QObject", "Starting"),
        QCoreApplication::translate("QObject", "Backup"),
        QCoreApplication::translate("QObject", "Content filter"),
        QCoreApplication::translate("QObject", "Antivir check"),
        QCoreApplication::translate("QObject", "Local delivery"),
        QCoreApplication::translate("QObject", "SMTP delivery"),
        QCoreApplication::translate("QObject", "Finishing"),
    };
    return VpbTextTable::at(texts, status);
}
