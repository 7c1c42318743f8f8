/*
 * Builds the security policy page: setupUi creates the controls, names and translated texts
 * follow, and the signals are connected last. The policy combo and three of the check boxes report
 * to slotEnableChanged, while the remaining values go straight to the inherited slotChange. The
 * edit and unlock buttons have virtual slots, and a subclass that overrides one gets the signal
 * through these same connections.
 */
#include "TAdvancedSecurityPolicyWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TAdvancedSecurityPolicyWnd::TAdvancedSecurityPolicyWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TAdvancedSecurityPolicyWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));
    languageChange();
    resize(minimumSizeHint());

    // activated reports a choice made by the user and not a setCurrentIndex, so setting the combo
    // from code calls nothing here.
    connect(m_cboSecurity, qOverload<int>(&QComboBox::activated), this,
            &TAdvancedSecurityPolicyWnd::slotEnableChanged);
    for (QCheckBox *box : {m_chkInsecure, m_chkUnencrypted, m_chkEnableLock})
        connect(box, &QAbstractButton::clicked, this, &TAdvancedSecurityPolicyWnd::slotEnableChanged);
    connect(m_cboInsecure, qOverload<int>(&QComboBox::activated), this, &VForm::slotChange);
    connect(m_cboUnencrypted, qOverload<int>(&QComboBox::activated), this, &VForm::slotChange);
    connect(m_chkAllowNTLM, &QAbstractButton::clicked, this, &VForm::slotChange);
    connect(m_spnLock, qOverload<int>(&VSpinBox::valueChanged), this, &VForm::slotChange);
    connect(m_spnUnlock, qOverload<int>(&VSpinBox::valueChanged), this, &VForm::slotChange);
    // Both edit buttons share this slot, which takes no argument; inside it, sender() is what
    // tells them apart.
    connect(m_btnEditInsecure, &QAbstractButton::clicked, this, &TAdvancedSecurityPolicyWnd::slotEditAcl);
    connect(m_btnEditUnencrypted, &QAbstractButton::clicked, this, &TAdvancedSecurityPolicyWnd::slotEditAcl);
    connect(m_btnUnlock, &QAbstractButton::clicked, this, &TAdvancedSecurityPolicyWnd::slotUnlock);
}

void TAdvancedSecurityPolicyWnd::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TAdvancedSecurityPolicyWnd::slotEnableChanged(): Not implemented yet");
}

void TAdvancedSecurityPolicyWnd::slotEditAcl()
{
    UtDebugObject::s_instance->warning("TAdvancedSecurityPolicyWnd::slotEditAcl(): Not implemented yet");
}

void TAdvancedSecurityPolicyWnd::slotUnlock()
{
    UtDebugObject::s_instance->warning("TAdvancedSecurityPolicyWnd::slotUnlock(): Not implemented yet");
}

void TAdvancedSecurityPolicyWnd::languageChange()
{
    retranslateUi(this);
}
