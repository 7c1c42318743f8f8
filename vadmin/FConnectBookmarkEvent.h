#pragma once

#include <QEvent>
#include <QString>

// Posted to the launcher's window to open a bookmark file (from the command
// line or from a second start of the launcher).
class FConnectBookmarkEvent : public QEvent
{
public:
    static constexpr QEvent::Type eventType = static_cast<QEvent::Type>(1002);

    explicit FConnectBookmarkEvent(const QString &path)
        : QEvent(eventType)
        , m_path(path)
    {
    }

    QString path() const { return m_path; }

private:
    QString m_path;
};
