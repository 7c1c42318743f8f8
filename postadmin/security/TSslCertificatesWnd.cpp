/*
 * Builds the SSL certificates page and connects the Set as active button to a virtual slot that a
 * subclass can override.
 */
#include "TSslCertificatesWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TSslCertificatesWnd::TSslCertificatesWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TSslCertificatesWnd")
{
    // The generated setupUi also sets the texts, by calling retranslateUi.
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));
    connect(m_btnSetActive, &QAbstractButton::clicked, this, &TSslCertificatesWnd::slotSetActive);
}

void TSslCertificatesWnd::slotSetActive()
{
    UtDebugObject::s_instance->warning("TSslCertificatesWnd::slotSetActive(): Not implemented yet");
}

void TSslCertificatesWnd::languageChange()
{
    retranslateUi(this);
}
