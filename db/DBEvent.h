#pragma once

#include <QEvent>
#include <QVariant>

// The notifications a DBSafeSignal posts to itself.
namespace DBEventType {
inline constexpr QEvent::Type StateChanged = static_cast<QEvent::Type>(1001);
inline constexpr QEvent::Type Ready = static_cast<QEvent::Type>(1002);
inline constexpr QEvent::Type Error = static_cast<QEvent::Type>(1003);
inline constexpr QEvent::Type SelectIsReady = static_cast<QEvent::Type>(1004);
inline constexpr QEvent::Type SelectIsError = static_cast<QEvent::Type>(1005);
inline constexpr QEvent::Type SaveIsReady = static_cast<QEvent::Type>(1006);
inline constexpr QEvent::Type SaveIsError = static_cast<QEvent::Type>(1007);
inline constexpr QEvent::Type ApplyIsReady = static_cast<QEvent::Type>(1008);
inline constexpr QEvent::Type ApplyIsError = static_cast<QEvent::Type>(1009);
} // namespace DBEventType

// One notification with its value (a state number or an error text).
class DBEvent : public QEvent
{
public:
    explicit DBEvent(QEvent::Type type, const QVariant &value = QVariant())
        : QEvent(type), m_value(value)
    {
    }

    const QVariant &value() const { return m_value; }

private:
    QVariant m_value;
};
