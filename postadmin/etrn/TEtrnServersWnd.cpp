/*
 * Builds the server list page and connects the download button to a virtual slot, so the click
 * reaches the subclass's override.
 */
#include "TEtrnServersWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TEtrnServersWnd::TEtrnServersWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TEtrnServersWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    // Repeated after setupUi so that a name given by the caller prevails.
    if (name)
        setObjectName(QLatin1String(name));
    connect(m_btnDownloadEtrn, &QAbstractButton::clicked, this, &TEtrnServersWnd::slotDownloadEtrn);
}

void TEtrnServersWnd::slotDownloadEtrn()
{
    UtDebugObject::s_instance->warning("TEtrnServersWnd::slotDownloadEtrn(): Not implemented yet");
}

void TEtrnServersWnd::languageChange()
{
    retranslateUi(this);
}
