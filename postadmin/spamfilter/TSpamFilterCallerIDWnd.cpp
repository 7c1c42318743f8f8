/*
 * Sets up the Caller ID form and routes its signals. The group choice, the score and the testing
 * box report directly to VForm::slotChange(); the other controls call virtual slots without
 * arguments, so an override reads the state from the widgets. Those controls are not joined to
 * slotChange(), so overrides that alter data have to report it.
 */
#include "TSpamFilterCallerIDWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QButtonGroup>

TSpamFilterCallerIDWnd::TSpamFilterCallerIDWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TSpamFilterCallerIDWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));
    // The group makes the three options exclusive and also serves as the list for the loop below.
    m_bgMode = new QButtonGroup(this);
    m_bgMode->addButton(m_rbLog);
    m_bgMode->addButton(m_rbBlock);
    m_bgMode->addButton(m_rbAddScore);

    // clicked does not fire on setChecked(), so code that loads a stored state has to bring the
    // dependent fields up to date itself.
    connect(m_chkEnabled, &QAbstractButton::clicked, this, &TSpamFilterCallerIDWnd::slotEnableChanged);
    // Moving from one option to another toggles two buttons, the old one off and the new one on,
    // so the slot runs twice for one switch and has to bear that.
    for (QAbstractButton *button : m_bgMode->buttons())
        connect(button, &QAbstractButton::toggled, this, &TSpamFilterCallerIDWnd::slotActionChanged);
    connect(m_chkAcl, &QAbstractButton::clicked, this, &TSpamFilterCallerIDWnd::slotEnableAclChanged);
    connect(m_btnEditAcl, &QAbstractButton::clicked, this, &TSpamFilterCallerIDWnd::slotEditAcl);
    connect(m_cboAcl, &QComboBox::activated, this, &VForm::slotChange);
    connect(m_spnScore, qOverload<int>(&VSpinBox::valueChanged), this, &VForm::slotChange);
    connect(m_chkTesting, &QAbstractButton::clicked, this, &VForm::slotChange);
    // The empty qOverload picks the form of the signal that has no parameters.
    connect(m_lblCheck, qOverload<>(&VURLLabel::leftClickedURL), this, &TSpamFilterCallerIDWnd::slotLinkClicked);
}

void TSpamFilterCallerIDWnd::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TSpamFilterCallerIDWnd::slotEnableChanged(): Not implemented yet");
}

void TSpamFilterCallerIDWnd::slotEnableAclChanged()
{
    UtDebugObject::s_instance->warning("TSpamFilterCallerIDWnd::slotEnableAclChanged(): Not implemented yet");
}

void TSpamFilterCallerIDWnd::slotEditAcl()
{
    UtDebugObject::s_instance->warning("TSpamFilterCallerIDWnd::slotEditAcl(): Not implemented yet");
}

void TSpamFilterCallerIDWnd::slotActionChanged()
{
    UtDebugObject::s_instance->warning("TSpamFilterCallerIDWnd::slotActionChanged(): Not implemented yet");
}

void TSpamFilterCallerIDWnd::slotLinkClicked()
{
    UtDebugObject::s_instance->warning("TSpamFilterCallerIDWnd::slotLinkClicked(): Not implemented yet");
}

void TSpamFilterCallerIDWnd::languageChange()
{
    retranslateUi(this);
}
