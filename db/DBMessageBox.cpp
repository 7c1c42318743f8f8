/*
 * Carries a warning from any thread to the thread of the single instance: warning() posts an event
 * to s_object, and event() shows the box when the event loop delivers it.
 */
#include "DBMessageBox.h"

#include "DBMsgBoxEvent.h"
#include "UtDialogs.h"

#include <QCoreApplication>

#include <mutex>

namespace {
// Guards s_object against a post racing the instance's destruction.
std::mutex &instanceMutex()
{
    static std::mutex m;
    return m;
}
} // namespace

DBMessageBox *DBMessageBox::s_object = nullptr;

DBMessageBox::DBMessageBox()
{
    std::lock_guard<std::mutex> lock(instanceMutex());
    s_object = this;
}

DBMessageBox::~DBMessageBox()
{
    {
        // Clearing s_object first means no further box can be posted once the queued ones are
        // removed below.
        std::lock_guard<std::mutex> lock(instanceMutex());
        if (s_object == this)
            s_object = nullptr;
    }
    QCoreApplication::removePostedEvents(this);
}

void DBMessageBox::warning(QWidget *parent, const QString &title, const QString &text)
{
    if (text.isEmpty())
        return;
    // Held across the post as well, so the instance cannot unregister between the test and the use
    // of s_object.
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (s_object)
        QCoreApplication::postEvent(s_object, new DBMsgBoxEvent(parent, title, text));
}

bool DBMessageBox::event(QEvent *e)
{
    if (e->type() != DBMsgBoxEventType)
        return QObject::event(e);
    const auto *box = static_cast<DBMsgBoxEvent *>(e);
    UtDialogs::warning(box->parent(), box->title(), box->text());
    return true;
}
