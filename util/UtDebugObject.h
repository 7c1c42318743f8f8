#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdarg>
#include <mutex>

// The process-wide source of debug messages. A message is a level, a type,
// a one-line text and the local time it was logged at. The level is a set of
// output kinds: 2 the list, 4 the text file, 8 the HTML file; routine messages
// use 14, information, warnings and alerts 15.
//
// Until setForward(true) every message is held in a queue; switching
// forwarding on replays the queue in order, and later messages are delivered
// at once. Delivery runs in the thread that logged: each switched-on device's
// adapter is connected directly, and emission happens under the facility's
// mutex (taken before any device's own lock).
//
// Use it through UtDebugObject::s_instance->debug(...); the instance exists
// on first use, so static constructors of other files may log too.
class UtDebugObject : public QObject
{
    Q_OBJECT

public:
    enum class MessageType : int {
        maintree = 0,
        menu = 1,
        contextmenu = 2,
        predatabase = 3,
        undodatabase = 4,
        database = 5,
        code = 6,
        widget = 7,
        alert = 8,
        debug = 9,
    };
    Q_ENUM(MessageType)

    // Levels in use.
    static constexpr int LevelNone = 1;
    static constexpr int LevelList = 2;
    static constexpr int LevelTextFile = 4;
    static constexpr int LevelHtmlFile = 8;
    static constexpr int LevelRoutine = 14;
    static constexpr int LevelAll = 15;

    struct PrivateMessage
    {
        int level;
        MessageType type;
        QString text;
        QDateTime time;
    };

    // Refers to the one instance; valid from static initialisation on.
    struct Instance
    {
        UtDebugObject *operator->() const { return &UtDebugObject::instance(); }
        UtDebugObject &operator*() const { return UtDebugObject::instance(); }
        operator UtDebugObject *() const { return &UtDebugObject::instance(); }
    };
    static constexpr Instance s_instance{};
    static UtDebugObject &instance();

    // Every message passes through this one.
    void debug(int level, UtDebugObject::MessageType type, const QString &text);
    void debug(const QString &text);
    void debug(int level, const QString &text);
    // printf-style forms: a result of 1024 bytes or more is dropped.
    void debug(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void debug(int level, const char *format, ...) __attribute__((format(printf, 3, 4)));
    void debug(int level, UtDebugObject::MessageType type, const char *format, ...)
        __attribute__((format(printf, 4, 5)));
    void debug(int level, UtDebugObject::MessageType type, const char *format, va_list args)
        __attribute__((format(printf, 4, 0)));
    // Level 14 with the given type; a result that does not fit is logged empty.
    void trace(UtDebugObject::MessageType type, const char *format, ...)
        __attribute__((format(printf, 3, 4)));
    // Level 15, type debug; a result that does not fit is logged empty.
    void info(const char *format, ...) __attribute__((format(printf, 2, 3)));
    // Level 15, type alert; a result that does not fit is logged empty.
    void warning(const char *format, ...) __attribute__((format(printf, 2, 3)));

    // The printf-style result (decoded as UTF-8), or a null text when it has
    // 1024 bytes or more or cannot be formatted.
    static QString formatString(const char *format, va_list args) __attribute__((format(printf, 1, 0)));
    // The text as one line: runs of CR LF, then runs of LF, become one space.
    static QString flatten(const QString &text);

    void storeMessage(int level, UtDebugObject::MessageType type, const QString &text,
                      const QDateTime &time);
    void setForward(bool on);
    bool isForwarding() const;
    // Whether a message logged now reaches anybody: it is held for the
    // replay while not forwarding, else delivered to the devices switched
    // on. A long listing is put together only when it is heard.
    bool isHeard() const;
    // Number of messages held until forwarding is switched on.
    int queuedCount() const;

    // Connect or disconnect a receiver's slot "slotDebug(int,
    // UtDebugObject::MessageType, QString, QDateTime)" to the one instance's
    // signal, directly, under the facility's mutex.
    void connectTo(QObject *receiver);
    void disconnectFrom(QObject *receiver);

signals:
    void signalDebugMessage(int level, UtDebugObject::MessageType type, const QString &text,
                            const QDateTime &time);

private:
    UtDebugObject();
    ~UtDebugObject() override;

    // A pthread mutex, so that thread checkers see the hand-over as well.
    mutable std::recursive_mutex m_mutex;
    bool m_forward = false;
    QList<PrivateMessage> m_queue;
};
