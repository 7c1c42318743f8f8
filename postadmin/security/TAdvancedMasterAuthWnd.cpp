/*
 * Builds the master authentication page from its generated layout and connects its controls. The
 * combo box and the group box report to the inherited slotChange, while the edit button and the
 * password text go to the page's own virtual slots.
 */
#include "TAdvancedMasterAuthWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TAdvancedMasterAuthWnd::TAdvancedMasterAuthWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TAdvancedMasterAuthWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    // Comes after setupUi and nameFields so that a name given by the caller wins.
    if (name)
        setObjectName(QLatin1String(name));
    languageChange();
    m_edMasterPass->setPasteEnabled(true);
    m_edMasterPass->setDummyEnabled(true);
    m_edMasterPass->setDummyAutomaticResize(true);
    m_edConfirmPassword->setPasteEnabled(true);
    m_edConfirmPassword->setDummyEnabled(false);
    resize(minimumSizeHint());

    connect(m_cboMaster, qOverload<int>(&QComboBox::activated), this, &VForm::slotChange);
    connect(m_btnEditMaster, &QAbstractButton::clicked, this, &TAdvancedMasterAuthWnd::slotEditMaster);
    connect(m_gbEnableMaster, &QGroupBox::toggled, this, &VForm::slotChange);
    // textChanged also fires on setText, so filling the field from code reaches the slot just as
    // typing does.
    connect(m_edMasterPass, &QLineEdit::textChanged, this, &TAdvancedMasterAuthWnd::slotEnableChanged);
}

void TAdvancedMasterAuthWnd::slotEditMaster()
{
    UtDebugObject::s_instance->warning("TAdvancedMasterAuthWnd::slotEditMaster(): Not implemented yet");
}

void TAdvancedMasterAuthWnd::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TAdvancedMasterAuthWnd::slotEnableChanged(): Not implemented yet");
}

void TAdvancedMasterAuthWnd::languageChange()
{
    retranslateUi(this);
}
