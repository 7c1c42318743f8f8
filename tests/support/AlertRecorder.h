#pragma once

// For tests that link the util layer: remembers the alerts that reach the
// debug facility's list output while the recorder exists.

#include "UtDebugDevice.h"

#include <QStringList>

class AlertRecorder : public UtDebugDevice
{
public:
    AlertRecorder()
    {
        UtDebugObject::s_instance->setForward(true);
        setDebugEnabled(true);
    }
    ~AlertRecorder() override { detachDevice(); }
    int deviceType() const override { return UtDebugObject::LevelList; }
    void logMessage(UtDebugObject::MessageType type, const QString &text, const QDateTime &) override
    {
        if (type == UtDebugObject::MessageType::alert)
            alerts.append(text);
    }
    QStringList alerts;
};
