/*
 * Builds the relay control form from its generated layout and connects the widgets. Some controls
 * report straight to VForm::slotChange, the others to virtual slots of this class, which a derived
 * class can override without connecting again.
 */
#include "TSmtpServerRelayWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QButtonGroup>

TSmtpServerRelayWnd::TSmtpServerRelayWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TSmtpServerRelayWnd")
{
    // The widgets exist only after setupUi, so it has to come before the button group and the
    // connects.
    setupUi(this);
    VFieldNames::nameFields(this);
    // Set after the two calls above, so that the caller's name wins over any name they gave the
    // form.
    if (name)
        setObjectName(QLatin1String(name));
    m_relayChoice = new QButtonGroup(this);
    m_relayChoice->addButton(m_rbAllow);
    m_relayChoice->addButton(m_rbOpen);

    // One button is enough: in an exclusive pair, picking either one toggles m_rbAllow. Unlike
    // clicked, toggled also fires when code changes the state.
    connect(m_rbAllow, &QAbstractButton::toggled, this, &TSmtpServerRelayWnd::slotEnableChanged);
    connect(m_chkAuth, &QAbstractButton::clicked, this, &VForm::slotChange);
    connect(m_chkPop3BeforeSmtp, &QAbstractButton::clicked, this, &TSmtpServerRelayWnd::slotEnableChanged);
    connect(m_spnSMTPRelayTimeout, qOverload<int>(&VSpinBox::valueChanged), this, &VForm::slotChange);
    connect(m_chkAG, &QAbstractButton::clicked, this, &TSmtpServerRelayWnd::slotEnableAclChanged);
    connect(m_cboAG, qOverload<int>(&QComboBox::activated), this, &VForm::slotChange);
    connect(m_btnEditAG, &QAbstractButton::clicked, this, &TSmtpServerRelayWnd::slotEditAG);
}

void TSmtpServerRelayWnd::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TSmtpServerRelayWnd::slotEnableChanged(): Not implemented yet");
}

void TSmtpServerRelayWnd::slotEditAG()
{
    UtDebugObject::s_instance->warning("TSmtpServerRelayWnd::slotEditAG(): Not implemented yet");
}

void TSmtpServerRelayWnd::slotEnableAclChanged()
{
    UtDebugObject::s_instance->warning("TSmtpServerRelayWnd::slotEnableAclChanged(): Not implemented yet");
}

void TSmtpServerRelayWnd::languageChange()
{
    retranslateUi(this);
}
