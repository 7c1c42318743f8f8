/*
 * Carries notifications across threads through Qt's event queue. Each post method wraps its state
 * or text in a DBEvent and queues it to this same object; event() later runs on the object's own
 * thread, unpacks the value and calls the matching virtual. The base virtuals do nothing, so a
 * notification has an effect only where a subclass overrides its handler.
 */
#include "DBSafeSignal.h"

#include "DBEvent.h"
#include "UtThreadCheck.h"

#include <QCoreApplication>

namespace {

// Posts a notification from whatever thread (mostly the worker); what the
// sender wrote before is the receiver's to read once the event arrives.
// The hand-over goes through Qt's own locks, so it is marked for the
// thread checker.
void post(QObject *receiver, QEvent *event)
{
    // The release mark must come before posting: once queued, the event may be delivered and
    // deleted by the other thread at any moment.
    utThreadRelease(event);
    QCoreApplication::postEvent(receiver, event);
}

} // namespace

DBSafeSignal::DBSafeSignal(QObject *parent, const char *name) : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

DBSafeSignal::~DBSafeSignal()
{
    QCoreApplication::removePostedEvents(this);
}

void DBSafeSignal::postSignalStateChanged(int state)
{
    // The event must come from new, since postEvent takes ownership and Qt deletes it after
    // delivery.
    post(this, new DBEvent(DBEventType::StateChanged, state));
}

void DBSafeSignal::postSignalReady()
{
    post(this, new DBEvent(DBEventType::Ready));
}

void DBSafeSignal::postSignalError(const QString &text)
{
    post(this, new DBEvent(DBEventType::Error, text));
}

void DBSafeSignal::postSignalSelectIsReady()
{
    post(this, new DBEvent(DBEventType::SelectIsReady));
}

void DBSafeSignal::postSignalSelectIsError(const QString &text)
{
    post(this, new DBEvent(DBEventType::SelectIsError, text));
}

void DBSafeSignal::postSignalSaveIsReady()
{
    post(this, new DBEvent(DBEventType::SaveIsReady));
}

void DBSafeSignal::postSignalSaveIsError(const QString &text)
{
    post(this, new DBEvent(DBEventType::SaveIsError, text));
}

void DBSafeSignal::postSignalApplyIsReady()
{
    post(this, new DBEvent(DBEventType::ApplyIsReady));
}

void DBSafeSignal::postSignalApplyIsError(const QString &text)
{
    post(this, new DBEvent(DBEventType::ApplyIsError, text));
}

bool DBSafeSignal::event(QEvent *e)
{
    const int type = e->type();
    // The range test guards the cast below: only types from StateChanged to ApplyIsError are taken
    // as DBEvent, and the rest go to QObject. A new type needs a value inside this range and a
    // case in the switch.
    if (type < DBEventType::StateChanged || type > DBEventType::ApplyIsError)
        return QObject::event(e);
    // Pairs with the release mark in post().
    utThreadAcquire(e);
    const QVariant &value = static_cast<DBEvent *>(e)->value();
    switch (type) {
    case DBEventType::StateChanged: emitSignalStateChanged(value.toInt()); break;
    case DBEventType::Ready: emitSignalReady(); break;
    case DBEventType::Error: emitSignalError(value.toString()); break;
    case DBEventType::SelectIsReady: emitSignalSelectIsReady(); break;
    case DBEventType::SelectIsError: emitSignalSelectIsError(value.toString()); break;
    case DBEventType::SaveIsReady: emitSignalSaveIsReady(); break;
    case DBEventType::SaveIsError: emitSignalSaveIsError(value.toString()); break;
    case DBEventType::ApplyIsReady: emitSignalApplyIsReady(); break;
    case DBEventType::ApplyIsError: emitSignalApplyIsError(value.toString()); break;
    default: break;
    }
    return true;
}

void DBSafeSignal::emitSignalStateChanged(int) {}
void DBSafeSignal::emitSignalReady() {}
void DBSafeSignal::emitSignalError(const QString &) {}
void DBSafeSignal::emitSignalSelectIsReady() {}
void DBSafeSignal::emitSignalSelectIsError(const QString &) {}
void DBSafeSignal::emitSignalSaveIsReady() {}
void DBSafeSignal::emitSignalSaveIsError(const QString &) {}
void DBSafeSignal::emitSignalApplyIsReady() {}
void DBSafeSignal::emitSignalApplyIsError(const QString &) {}
