/*
 * Sets up the spam repellent form and routes its signals. The seconds, the exempt group and the
 * log box report to VForm::slotChange(); the two switches and the Edit button call virtual slots.
 */
#include "TSpamFilterSpamwareWnd.h"

#include "MailImages.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

TSpamFilterSpamwareWnd::TSpamFilterSpamwareWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TSpamFilterSpamwareWnd")
{
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));
    // Both switches share one slot without an argument, so an override has to look at both boxes.
    connect(m_chkDelayEnabled, &QAbstractButton::clicked, this, &TSpamFilterSpamwareWnd::slotEnableChanged);
    connect(m_chkExcludeEnabled, &QAbstractButton::clicked, this, &TSpamFilterSpamwareWnd::slotEnableChanged);
    connect(m_btnExcludeAcl, &QAbstractButton::clicked, this, &TSpamFilterSpamwareWnd::slotEditAcl);
    // textChanged also fires when code sets a different text, so loading the field raises
    // slotChange(), unlike the combo box and check box below.
    connect(m_edSeconds, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_cboExcludeAcl, &QComboBox::activated, this, &VForm::slotChange);
    connect(m_chkLog, &QAbstractButton::clicked, this, &VForm::slotChange);
}

void TSpamFilterSpamwareWnd::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TSpamFilterSpamwareWnd::slotEnableChanged(): Not implemented yet");
}

void TSpamFilterSpamwareWnd::slotEditAcl()
{
    UtDebugObject::s_instance->warning("TSpamFilterSpamwareWnd::slotEditAcl(): Not implemented yet");
}

void TSpamFilterSpamwareWnd::languageChange()
{
    retranslateUi(this);
}
