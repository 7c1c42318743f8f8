#pragma once

#include "UtDebugObject.h"

#include <QColor>
#include <QPalette>

#include <atomic>

class UtDebugDeviceSlot;

// An output of the debug facility. A plain class, so that a widget can derive
// from its widget base and from this; the device's QObject adapter is what the
// facility is connected to.
//
// Every concrete device calls detachDevice() first in its destructor, so that
// no message reaches a half-destroyed device.
class UtDebugDevice
{
public:
    UtDebugDevice();
    virtual ~UtDebugDevice();

    UtDebugDevice(const UtDebugDevice &) = delete;
    UtDebugDevice &operator=(const UtDebugDevice &) = delete;

    // The device's kind: its bit of the level (2, 4 or 8).
    virtual int deviceType() const = 0;
    // Outputs one message; runs in the thread that logged.
    virtual void logMessage(UtDebugObject::MessageType type, const QString &text,
                            const QDateTime &time) = 0;
    // "[dd/MMM/yyyy hh:mm:ss]" with English month names.
    virtual QString dateTimeFormated(const QDateTime &time) const;

    // Connects (on) or disconnects (off) the device.
    void setDebugEnabled(bool on);
    bool debugEnabled() const { return m_enabled; }

    // A copy of `palette` with Text and Base set for the message type; for
    // database and values above 9 the copy is unchanged.
    static QPalette messageColor(UtDebugObject::MessageType type, const QPalette &palette);
    // The text and background colours of a type; false when it has none.
    static bool messageColors(UtDebugObject::MessageType type, QColor *text, QColor *base);

protected:
    // Disconnects the device under the facility's mutex; no message reaches
    // it afterwards.
    void detachDevice();

private:
    UtDebugDeviceSlot *m_slot;
    std::atomic<bool> m_enabled{false};
    bool m_detached = false;
};
