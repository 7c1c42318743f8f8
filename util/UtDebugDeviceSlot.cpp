/*
 * Passes a message on only while a device is attached and the level includes its kind: level 14
 * contains 4, level 1 does not.
 */
#include "UtDebugDeviceSlot.h"

#include "UtDebugDevice.h"

UtDebugDeviceSlot::UtDebugDeviceSlot(UtDebugDevice *device)
    : m_device(device)
{
}

void UtDebugDeviceSlot::slotDebug(int level, UtDebugObject::MessageType type, const QString &text,
                                  const QDateTime &time)
{
    if (m_device && (level & m_device->deviceType()))
        m_device->logMessage(type, text, time);
}
