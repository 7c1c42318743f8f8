/*
 * Builds the web-mail page and connects its controls. The size limit, the timeout text and the
 * client address check report to the inherited slotChange; the logo controls and the timeout's
 * unit go to virtual slots of the page.
 */
#include "TAdvancedWebmailWnd.h"

#include "MailImages.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

TAdvancedWebmailWnd::TAdvancedWebmailWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TAdvancedWebmailWnd")
{
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    // Without a name from the caller, the object keeps the one it has after the steps above.
    if (name)
        setObjectName(QLatin1String(name));
    languageChange();
    resize(minimumSizeHint());

    connect(m_spnMaxSize, qOverload<int>(&VSpinBox::valueChanged), this, &VForm::slotChange);
    connect(m_btnSelect, &QAbstractButton::clicked, this, &TAdvancedWebmailWnd::slotSelect);
    // toggled fires on setChecked too, so switching the group box from code reaches the slot;
    // clicked, used for the check box below, does not.
    connect(m_gbCustomLogo, &QGroupBox::toggled, this, &TAdvancedWebmailWnd::slotCustomLogoClicked);
    connect(m_edExpireTimeout, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_chkCheckClientIP, &QAbstractButton::clicked, this, &VForm::slotChange);
    connect(m_cboExpireTimeout, qOverload<int>(&QComboBox::activated), this,
            &TAdvancedWebmailWnd::slotExpireTimeoutUnitsChanged);
}

void TAdvancedWebmailWnd::slotSelect()
{
    UtDebugObject::s_instance->warning("TAdvancedWebmailWnd::slotSelect(): Not implemented yet");
}

void TAdvancedWebmailWnd::slotCustomLogoClicked()
{
    UtDebugObject::s_instance->warning("TAdvancedWebmailWnd::slotCustomLogoClicked(): Not implemented yet");
}

void TAdvancedWebmailWnd::slotExpireTimeoutUnitsChanged()
{
    UtDebugObject::s_instance->warning("TAdvancedWebmailWnd::slotExpireTimeoutUnitsChanged(): Not implemented yet");
}

void TAdvancedWebmailWnd::languageChange()
{
    retranslateUi(this);
}
