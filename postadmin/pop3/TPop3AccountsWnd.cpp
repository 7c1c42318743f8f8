/*
 * Builds the accounts page from its generated form and sends the download button to a virtual slot
 * that a derived page can override.
 */
#include "TPop3AccountsWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TPop3AccountsWnd::TPop3AccountsWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TPop3AccountsWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    // Set again after the two calls above, so that a name handed in is the final one.
    if (name)
        setObjectName(QLatin1String(name));
    connect(m_btnDownloadPop3, &QAbstractButton::clicked, this, &TPop3AccountsWnd::slotDownloadPop3);
}

void TPop3AccountsWnd::slotDownloadPop3()
{
    UtDebugObject::s_instance->warning("TPop3AccountsWnd::slotDownloadPop3(): Not implemented yet");
}

void TPop3AccountsWnd::languageChange()
{
    retranslateUi(this);
}
