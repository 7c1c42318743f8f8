/*
 * Builds the remote administration page, which has two parallel sets of controls, the second with
 * names ending in Web. In each set the two check boxes have a virtual slot of their own, and the
 * address group combo reports to the inherited slotChange. The edit buttons of both sets share one
 * slot. The connections have to follow setupUi, which creates the widgets they use.
 */
#include "TRemoteAdministrationWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TRemoteAdministrationWnd::TRemoteAdministrationWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TRemoteAdministrationWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));
    languageChange();
    resize(minimumSizeHint());

    // Both edit buttons end in slotEditAG without an argument, so within the slot only sender()
    // shows which set was meant.
    connect(m_btnEdit, &QAbstractButton::clicked, this, &TRemoteAdministrationWnd::slotEditAG);
    connect(m_btnEditWeb, &QAbstractButton::clicked, this, &TRemoteAdministrationWnd::slotEditAG);
    connect(m_chkEnable, &QAbstractButton::clicked, this, &TRemoteAdministrationWnd::slotEnableChanged);
    connect(m_chkOnly, &QAbstractButton::clicked, this, &TRemoteAdministrationWnd::slotEnableAclChanged);
    connect(m_chkEnableWeb, &QAbstractButton::clicked, this, &TRemoteAdministrationWnd::slotEnableChangedWeb);
    connect(m_chkOnlyWeb, &QAbstractButton::clicked, this, &TRemoteAdministrationWnd::slotEnableAclChangedWeb);
    // activated also fires when the user picks the entry already shown, so slotChange can be
    // called without a new value.
    connect(m_cboAcl, qOverload<int>(&QComboBox::activated), this, &VForm::slotChange);
    connect(m_cboAclWeb, qOverload<int>(&QComboBox::activated), this, &VForm::slotChange);
}

void TRemoteAdministrationWnd::slotEditAG()
{
    UtDebugObject::s_instance->warning("TRemoteAdministrationWnd::slotEditAG(): Not implemented yet");
}

void TRemoteAdministrationWnd::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TRemoteAdministrationWnd::slotEnableChanged(): Not implemented yet");
}

void TRemoteAdministrationWnd::slotEnableAclChanged()
{
    UtDebugObject::s_instance->warning("TRemoteAdministrationWnd::slotEnableAclChanged(): Not implemented yet");
}

void TRemoteAdministrationWnd::slotEnableAclChangedWeb()
{
    UtDebugObject::s_instance->warning("TRemoteAdministrationWnd::slotEnableAclChangedWeb(): Not implemented yet");
}

void TRemoteAdministrationWnd::slotEnableChangedWeb()
{
    UtDebugObject::s_instance->warning("TRemoteAdministrationWnd::slotEnableChangedWeb(): Not implemented yet");
}

void TRemoteAdministrationWnd::languageChange()
{
    retranslateUi(this);
}
