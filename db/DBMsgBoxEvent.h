#pragma once

#include <QEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

inline constexpr QEvent::Type DBMsgBoxEventType = static_cast<QEvent::Type>(1001);

// A warning box asked for from any thread, shown by DBMessageBox.
class DBMsgBoxEvent : public QEvent
{
public:
    DBMsgBoxEvent(QWidget *parent, const QString &title, const QString &text)
        : QEvent(DBMsgBoxEventType), m_parent(parent), m_title(title), m_text(text)
    {
    }

    // Null when the parent is gone by the time the box is shown.
    QWidget *parent() const { return m_parent.data(); }
    const QString &title() const { return m_title; }
    const QString &text() const { return m_text; }

private:
    QPointer<QWidget> m_parent;
    QString m_title;
    QString m_text;
};
