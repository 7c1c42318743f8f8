#pragma once

#include <QString>

// Texts and device-name prefixes of the server table "FaxDevices".
class FaxDevices
{
public:
    FaxDevices() = delete;

    // The codes of a device row's DeviceType and EnabledDirection.
    enum Type { IsdnType = 1, AnalogType = 2 };
    enum Direction { Receive = 1, Send = 2, BothDirections = Receive | Send };

    // 0 is the empty text, 1 ISDN, 2 analog.
    static const QString &textType(unsigned int type);

    // Prefixes from which the first free analog device name is proposed, by
    // the server's platform.
    static const QString valDeviceNameWindows;
    static const QString valDeviceNameLinux;
    static const QString valDeviceNameMacos;
};
