/*
 * Holds the device-name prefixes per platform and turns a device type code into its text.
 */
#include "FaxDevices.h"

#include "VpbTextTable.h"

#include <QCoreApplication>

const QString FaxDevices::valDeviceNameWindows = QStringLiteral("COM");
const QString FaxDevices::valDeviceNameLinux = QStringLiteral("/dev/ttyS");
const QString FaxDevices::valDeviceNameMacos = QStringLiteral("/dev/tty.modem");

const QString &FaxDevices::textType(unsigned int type)
{
    // The empty first entry keeps index and code equal, as the types start at 1.
    static const std::array<QString, 3> texts = {
        QString(),
        QCoreApplication::translate("QObject", "ISDN"),
        QCoreApplication::translate("QObject", "Analog"),
    };
    return VpbTextTable::at(texts, type);
}
