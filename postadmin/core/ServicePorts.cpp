/*
 * Provides the wildcard IPv4 listen address and the translated text displayed for it.
 */
#include "ServicePorts.h"

#include <QCoreApplication>

const QString ServicePorts::valAllAddresses = QStringLiteral("0.0.0.0");

const QString &ServicePorts::textAllAddresses()
{
    static const QString text = QCoreApplication::translate("QObject", "All addresses");
    return text;
}
