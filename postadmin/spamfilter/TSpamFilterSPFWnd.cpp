/*
 * Sets up the SPF form and routes its signals. The exempt group and the score report straight to
 * VForm::slotChange(), while the check boxes, the options and the Edit button call virtual slots
 * that a subclass can override. Connecting to the member pointers still reaches the override,
 * because Qt calls the slot virtually.
 */
#include "TSpamFilterSPFWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QButtonGroup>

TSpamFilterSPFWnd::TSpamFilterSPFWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TSpamFilterSPFWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));
    // Owned by the form; a button left out of the group would miss both the exclusion and the
    // connection made in the loop below.
    m_bgMode = new QButtonGroup(this);
    m_bgMode->addButton(m_rbLog);
    m_bgMode->addButton(m_rbBlock);
    m_bgMode->addButton(m_rbAddScore);

    connect(m_chkEnabled, &QAbstractButton::clicked, this, &TSpamFilterSPFWnd::slotEnableChanged);
    // A switch toggles the old and the new option, so slotActionChanged() runs twice; an override
    // should depend on the current state and not count calls.
    for (QAbstractButton *button : m_bgMode->buttons())
        connect(button, &QAbstractButton::toggled, this, &TSpamFilterSPFWnd::slotActionChanged);
    // Fires for the user's clicks only, not when code sets the box.
    connect(m_chkAcl, &QAbstractButton::clicked, this, &TSpamFilterSPFWnd::slotEnableAclChanged);
    connect(m_btnEditAcl, &QAbstractButton::clicked, this, &TSpamFilterSPFWnd::slotEditAcl);
    connect(m_cboAcl, &QComboBox::activated, this, &VForm::slotChange);
    connect(m_spnScore, qOverload<int>(&VSpinBox::valueChanged), this, &VForm::slotChange);
}

void TSpamFilterSPFWnd::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TSpamFilterSPFWnd::slotEnableChanged(): Not implemented yet");
}

void TSpamFilterSPFWnd::slotEnableAclChanged()
{
    UtDebugObject::s_instance->warning("TSpamFilterSPFWnd::slotEnableAclChanged(): Not implemented yet");
}

void TSpamFilterSPFWnd::slotEditAcl()
{
    UtDebugObject::s_instance->warning("TSpamFilterSPFWnd::slotEditAcl(): Not implemented yet");
}

void TSpamFilterSPFWnd::slotActionChanged()
{
    UtDebugObject::s_instance->warning("TSpamFilterSPFWnd::slotActionChanged(): Not implemented yet");
}

void TSpamFilterSPFWnd::languageChange()
{
    retranslateUi(this);
}
