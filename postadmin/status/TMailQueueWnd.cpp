/*
 * Builds the page from its generated layout and connects three of its buttons to virtual slots.
 * The slot bodies here only log a warning. Since a connection to a virtual slot calls the
 * override, a derived class that overrides one gets the click without a connection of its own.
 */
#include "TMailQueueWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TMailQueueWnd::TMailQueueWnd(QWidget *parent, const char *name) : VForm(parent, name ? name : "TMailQueueWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    // Applied last, so that a name the caller gave stands whatever the two calls above set.
    if (name)
        setObjectName(QLatin1String(name));
    connect(m_btnRefresh, &QAbstractButton::clicked, this, &TMailQueueWnd::slotRefresh);
    connect(m_btnSendNow, &QAbstractButton::clicked, this, &TMailQueueWnd::slotSendNow);
    connect(m_btnRunQueue, &QAbstractButton::clicked, this, &TMailQueueWnd::slotRunQueue);
}

void TMailQueueWnd::slotRefresh()
{
    UtDebugObject::s_instance->warning("TMailQueueWnd::slotRefresh(): Not implemented yet");
}

void TMailQueueWnd::slotAutoRefresh(int)
{
    UtDebugObject::s_instance->warning("TMailQueueWnd::slotAutoRefresh(int): Not implemented yet");
}

void TMailQueueWnd::slotRemoveFromQueueID()
{
    UtDebugObject::s_instance->warning("TMailQueueWnd::slotRemoveFromQueueID(): Not implemented yet");
}

void TMailQueueWnd::slotRemoveFromQueueAll()
{
    UtDebugObject::s_instance->warning("TMailQueueWnd::slotRemoveFromQueueAll(): Not implemented yet");
}

void TMailQueueWnd::slotRemoveFromQueuePattern()
{
    UtDebugObject::s_instance->warning("TMailQueueWnd::slotRemoveFromQueuePattern(): Not implemented yet");
}

void TMailQueueWnd::slotSendNow()
{
    UtDebugObject::s_instance->warning("TMailQueueWnd::slotSendNow(): Not implemented yet");
}

void TMailQueueWnd::slotRunQueue()
{
    UtDebugObject::s_instance->warning("TMailQueueWnd::slotRunQueue(): Not implemented yet");
}

// retranslateUi() sets the generated texts anew, so a text that other code put over one of them is
// replaced.
void TMailQueueWnd::languageChange()
{
    retranslateUi(this);
}
