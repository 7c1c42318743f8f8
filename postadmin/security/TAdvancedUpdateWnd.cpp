/*
 * Builds the update checker page and connects its controls. The check button and the first check
 * box go to the page's own virtual slots, the beta switch to the inherited slotChange. Both link
 * labels end in a single slot.
 */
#include "TAdvancedUpdateWnd.h"

#include "MailImages.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

TAdvancedUpdateWnd::TAdvancedUpdateWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TAdvancedUpdateWnd")
{
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));
    // Runs this class's languageChange even when a subclass overrides it, since a virtual call in
    // a constructor goes no further down.
    languageChange();
    resize(minimumSizeHint());

    connect(m_btnCheck, &QAbstractButton::clicked, this, &TAdvancedUpdateWnd::slotCheckNow);
    connect(m_chkCheckNew, &QAbstractButton::clicked, this, &TAdvancedUpdateWnd::slotEnableChanged);
    connect(m_chkCheckBeta, &QAbstractButton::clicked, this, &VForm::slotChange);
    // qOverload picks the signal variant that carries the URL as a string, which is how the shared
    // slot learns which link was clicked.
    connect(m_lblDownloadUrl, qOverload<const QString &>(&VURLLabel::leftClickedURL), this,
            &TAdvancedUpdateWnd::slotLinkClicked);
    connect(m_lblInfoUrl, qOverload<const QString &>(&VURLLabel::leftClickedURL), this,
            &TAdvancedUpdateWnd::slotLinkClicked);
}

void TAdvancedUpdateWnd::slotCheckNow()
{
    UtDebugObject::s_instance->warning("TAdvancedUpdateWnd::slotCheckNow(): Not implemented yet");
}

void TAdvancedUpdateWnd::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TAdvancedUpdateWnd::slotEnableChanged(): Not implemented yet");
}

void TAdvancedUpdateWnd::slotLinkClicked(const QString &url)
{
    (void)url;
    UtDebugObject::s_instance->warning("TAdvancedUpdateWnd::slotLinkClicked(const QString&): Not implemented yet");
}

void TAdvancedUpdateWnd::languageChange()
{
    retranslateUi(this);
}
