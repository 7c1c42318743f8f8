/*
 * Builds the antivirus page from its generated form and sorts its controls into two paths. Plain
 * values report straight to VForm's slotChange, while the check boxes and buttons go to virtual
 * slots that a derived page overrides.
 */
#include "TAntivirWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TAntivirWnd::TAntivirWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TAntivirWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    // Comes after the form is set up, so that a name given by the caller has the last word.
    if (name)
        setObjectName(QLatin1String(name));

    connect(m_cboAvir, qOverload<int>(&QComboBox::activated), this, &VForm::slotChange);
    connect(m_spnUpdate, qOverload<int>(&VSpinBox::valueChanged), this, &VForm::slotChange);
    // Switching within a pair toggles both buttons, so one choice calls slotChange twice.
    for (QRadioButton *button : {m_rbDiscard, m_rbDeliver, m_rbModeDeliver, m_rbModeDiscard})
        connect(button, &QAbstractButton::toggled, this, &VForm::slotChange);
    connect(m_edForward, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_edForwardFilter, &QLineEdit::textChanged, this, &VForm::slotChange);
    // A box set by code emits no clicked, so code that fills the page must refresh the dependent
    // controls itself.
    for (QCheckBox *box : {m_chkMcAfee, m_chkExternal, m_chkUpdate, m_chkForward, m_chkForwardFilter})
        connect(box, &QAbstractButton::clicked, this, &TAntivirWnd::slotEnableChanged);
    connect(m_btnOptions, &QAbstractButton::clicked, this, &TAntivirWnd::slotOptions);
    connect(m_btnUpdate, &QAbstractButton::clicked, this, &TAntivirWnd::slotUpdateNow);
}

void TAntivirWnd::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TAntivirWnd::slotEnableChanged(): Not implemented yet");
}

void TAntivirWnd::slotUpdateNow()
{
    UtDebugObject::s_instance->warning("TAntivirWnd::slotUpdateNow(): Not implemented yet");
}

void TAntivirWnd::slotOptions()
{
    UtDebugObject::s_instance->warning("TAntivirWnd::slotOptions(): Not implemented yet");
}

void TAntivirWnd::languageChange()
{
    retranslateUi(this);
}
