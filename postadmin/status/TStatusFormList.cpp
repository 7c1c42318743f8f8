/*
 * Builds a list page from its generated layout and connects its Refresh button to a virtual slot,
 * so that a derived class's override gets the click.
 */
#include "TStatusFormList.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TStatusFormList::TStatusFormList(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TStatusFormList")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    // Null keeps the default name passed to VForm above.
    if (name)
        setObjectName(QLatin1String(name));
    connect(m_btnRefresh, &QAbstractButton::clicked, this, &TStatusFormList::slotRefresh);
}

void TStatusFormList::slotRefresh()
{
    UtDebugObject::s_instance->warning("TStatusFormList::slotRefresh(): Not implemented yet");
}

void TStatusFormList::slotAutoRefresh(int)
{
    UtDebugObject::s_instance->warning("TStatusFormList::slotAutoRefresh(int): Not implemented yet");
}

void TStatusFormList::languageChange()
{
    retranslateUi(this);
}
