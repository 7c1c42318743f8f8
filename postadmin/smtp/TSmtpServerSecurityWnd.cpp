/*
 * Builds the security options form from its generated layout and connects its limits, switches and
 * address group controls. Plain value edits go to VForm::slotChange, while the controls with a
 * slot of their own reach virtual methods that a derived class can override.
 */
#include "TSmtpServerSecurityWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TSmtpServerSecurityWnd::TSmtpServerSecurityWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TSmtpServerSecurityWnd")
{
    // Creates the widgets that every connect below dereferences, so it has to run first.
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));

    for (VSpinBox *box : {m_spnPerHour, m_spnForIP, m_spnHarvest, m_spnMaxRec, m_spnMaxFailed})
        connect(box, qOverload<int>(&VSpinBox::valueChanged), this, &VForm::slotChange);
    connect(m_cboAG, qOverload<int>(&QComboBox::activated), this, &VForm::slotChange);
    // textChanged also fires when code sets the text, whereas the activated and clicked signals
    // used here come only from the user. Filling the two line edits therefore reaches slotChange
    // as well.
    connect(m_edMessageSize, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_edHops, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_cboKB, qOverload<int>(&QComboBox::activated), this,
            &TSmtpServerSecurityWnd::slotMessageSizeUnitsChanged);
    connect(m_chkBlockNoDNS, &QAbstractButton::clicked, this, &VForm::slotChange);
    // The six switches share one slot without arguments, so the clicked state is not passed on.
    for (QCheckBox *box : {m_chkPerHour, m_chkForIP, m_chkHarvest, m_chkMaxRec, m_chkMaxFailed, m_chkMaxIncoming})
        connect(box, &QAbstractButton::clicked, this, &TSmtpServerSecurityWnd::slotEnableChanged);
    connect(m_chkAG, &QAbstractButton::clicked, this, &TSmtpServerSecurityWnd::slotEnableAclChanged);
    connect(m_btnEditAG, &QAbstractButton::clicked, this, &TSmtpServerSecurityWnd::slotEditAG);
}

void TSmtpServerSecurityWnd::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TSmtpServerSecurityWnd::slotEnableChanged(): Not implemented yet");
}

void TSmtpServerSecurityWnd::slotEditAG()
{
    UtDebugObject::s_instance->warning("TSmtpServerSecurityWnd::slotEditAG(): Not implemented yet");
}

void TSmtpServerSecurityWnd::slotMessageSizeUnitsChanged()
{
    UtDebugObject::s_instance->warning("TSmtpServerSecurityWnd::slotMessageSizeUnitsChanged(): Not implemented yet");
}

void TSmtpServerSecurityWnd::slotEnableAclChanged()
{
    UtDebugObject::s_instance->warning("TSmtpServerSecurityWnd::slotEnableAclChanged(): Not implemented yet");
}

void TSmtpServerSecurityWnd::languageChange()
{
    // Sets again only the texts that come from the generated layout.
    retranslateUi(this);
}
