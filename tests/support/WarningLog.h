#pragma once

// For tests that link the util layer: collects the alerts the debug facility
// reports, whatever outputs they are meant for, while the log exists.

#include "UtDebugObject.h"

#include <QObject>
#include <QStringList>

class WarningLog
{
public:
    WarningLog()
    {
        UtDebugObject::s_instance->setForward(true);
        m_conn = QObject::connect(UtDebugObject::s_instance, &UtDebugObject::signalDebugMessage,
                                  [this](int, UtDebugObject::MessageType type, const QString &text,
                                         const QDateTime &) {
                                      if (type == UtDebugObject::MessageType::alert)
                                          lines << text;
                                  });
    }
    ~WarningLog() { QObject::disconnect(m_conn); }
    QStringList lines;

private:
    QMetaObject::Connection m_conn;
};
