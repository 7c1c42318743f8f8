#pragma once

#include "UtDebugObject.h"

class UtDebugDevice;

// The QObject a debug device is connected through; it hands the messages
// whose level shares a bit with the device's kind to the device.
class UtDebugDeviceSlot : public QObject
{
    Q_OBJECT

public:
    explicit UtDebugDeviceSlot(UtDebugDevice *device);

    // Forgets the device; called under the facility's mutex.
    void detach() { m_device = nullptr; }

public slots:
    void slotDebug(int level, UtDebugObject::MessageType type, const QString &text,
                   const QDateTime &time);

private:
    UtDebugDevice *m_device;
};
