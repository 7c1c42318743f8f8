/*
 * Flattens and stamps each message, then queues or emits it. The printf-style forms build their
 * text with formatString() and end, like the others, in debug(level, type, text), which looks at
 * m_forward to choose between storeMessage() and the signal. One mutex guards the flag, the queue,
 * the connections and the emission. It has to be recursive, because debug() still holds it when
 * storeMessage() locks it again or when a device logs from its slot.
 */
#include "UtDebugObject.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QRegularExpression>

#include <cstdio>

namespace {

constexpr int kFormatBuffer = 1024;

// The local time now, as QDateTime::currentDateTime() gives it. Its
// conversion reads the time zone each time; the messages of one
// millisecond (a list of statements logged line by line) share one.
QDateTime localTimeNow()
{
    thread_local qint64 lastMs = -1;
    thread_local QDateTime last;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    if (ms != lastMs) {
        last = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
        lastMs = ms;
    }
    return last;
}

} // namespace

UtDebugObject::UtDebugObject()
{
    // The worker may log first; the source still belongs to the GUI thread.
    if (const QCoreApplication *app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}
UtDebugObject::~UtDebugObject() = default;

UtDebugObject &UtDebugObject::instance()
{
    // Never destroyed: devices and other static objects may still log or
    // disconnect from their own exit-time destructors.
    static UtDebugObject *const object = new UtDebugObject;
    return *object;
}

QString UtDebugObject::flatten(const QString &text)
{
    if (!text.contains(QLatin1Char('\n')))
        return text;
    // One set of expressions per thread: the worker logs too.
    thread_local const QRegularExpression crlf(QStringLiteral("(\r\n)+"));
    thread_local const QRegularExpression lf(QStringLiteral("\n+"));
    QString line = text;
    // CR LF pairs go first, as replacing the LF alone would leave the CR behind. "a\r\n\r\nb\nc"
    // becomes "a b c".
    line.replace(crlf, QStringLiteral(" "));
    line.replace(lf, QStringLiteral(" "));
    return line;
}

void UtDebugObject::debug(int level, UtDebugObject::MessageType type, const QString &text)
{
    // Flattening and stamping happen before the lock is taken, so messages of two threads can go
    // out in another order than their time stamps.
    const QString line = flatten(text);
    const QDateTime now = localTimeNow();
    std::lock_guard lock(m_mutex);
    if (m_forward)
        emit signalDebugMessage(level, type, line, now);
    else
        storeMessage(level, type, line, now);
}

// Level 1 shares no bit with the device kinds 2, 4 and 8, so the adapters drop such a message,
// though it is queued or emitted like the others.
void UtDebugObject::debug(const QString &text)
{
    debug(LevelNone, MessageType::debug, text);
}

void UtDebugObject::debug(int level, const QString &text)
{
    debug(level, MessageType::debug, text);
}

void UtDebugObject::debug(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    debug(LevelNone, MessageType::debug, format, args);
    va_end(args);
}

void UtDebugObject::debug(int level, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    debug(level, MessageType::debug, format, args);
    va_end(args);
}

void UtDebugObject::debug(int level, UtDebugObject::MessageType type, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    debug(level, type, format, args);
    va_end(args);
}

void UtDebugObject::debug(int level, UtDebugObject::MessageType type, const char *format,
                          va_list args)
{
    const QString text = formatString(format, args);
    // A null text means that formatting failed or the result did not fit; trace(), info() and
    // warning() pass such a text on instead.
    if (!text.isNull())
        debug(level, type, text);
}

void UtDebugObject::trace(UtDebugObject::MessageType type, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QString text = formatString(format, args);
    va_end(args);
    debug(LevelRoutine, type, text);
}

void UtDebugObject::info(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QString text = formatString(format, args);
    va_end(args);
    debug(LevelAll, MessageType::debug, text);
}

void UtDebugObject::warning(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QString text = formatString(format, args);
    va_end(args);
    debug(LevelAll, MessageType::alert, text);
}

QString UtDebugObject::formatString(const char *format, va_list args)
{
    if (!format)
        return QString();
    char buffer[kFormatBuffer];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    // vsnprintf() returns the length without the terminating zero: 1023 bytes just fit, while 1024
    // would have been cut, and then nothing is returned rather than part of the text.
    if (length < 0 || length >= kFormatBuffer)
        return QString();
    return QString::fromUtf8(buffer, length);
}

void UtDebugObject::storeMessage(int level, UtDebugObject::MessageType type, const QString &text,
                                 const QDateTime &time)
{
    std::lock_guard lock(m_mutex);
    m_queue.append(PrivateMessage{level, type, text, time});
}

void UtDebugObject::setForward(bool on)
{
    std::lock_guard lock(m_mutex);
    m_forward = on;
    // Take the queue first so that a device logging from its slot cannot
    // change the list being replayed.
    const QList<PrivateMessage> queued = std::exchange(m_queue, {});
    // When forwarding is switched off, the messages taken above are discarded. The mutex stays
    // held during the replay, so messages from other threads follow the queued ones.
    if (on) {
        for (const PrivateMessage &m : queued)
            emit signalDebugMessage(m.level, m.type, m.text, m.time);
    }
}

bool UtDebugObject::isForwarding() const
{
    std::lock_guard lock(m_mutex);
    return m_forward;
}

bool UtDebugObject::isHeard() const
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&UtDebugObject::signalDebugMessage);
    std::lock_guard lock(m_mutex);
    // The level plays no part: one connected device is enough, even if its kind would filter the
    // message out.
    return !m_forward || isSignalConnected(signal);
}

int UtDebugObject::queuedCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_queue.size());
}

void UtDebugObject::connectTo(QObject *receiver)
{
    if (!receiver)
        return;
    UtDebugObject &source = instance();
    std::lock_guard lock(source.m_mutex);
    // The string form looks the slot up by its signature at run time, so renaming slotDebug() or
    // changing its parameters breaks the connection without a compile error. UniqueConnection lets
    // a repeated call add nothing, where a second connection would deliver each message twice.
    connect(&source,
            SIGNAL(signalDebugMessage(int, UtDebugObject::MessageType, QString, QDateTime)),
            receiver, SLOT(slotDebug(int, UtDebugObject::MessageType, QString, QDateTime)),
            Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
}

void UtDebugObject::disconnectFrom(QObject *receiver)
{
    if (!receiver)
        return;
    UtDebugObject &source = instance();
    // Waits for an emission running in another thread to end, which detachDevice() relies on.
    std::lock_guard lock(source.m_mutex);
    disconnect(&source,
               SIGNAL(signalDebugMessage(int, UtDebugObject::MessageType, QString, QDateTime)),
               receiver, SLOT(slotDebug(int, UtDebugObject::MessageType, QString, QDateTime)));
}
