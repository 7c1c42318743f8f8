/*
 * Builds the rule dialog from its generated form, with OK and Cancel tied to QDialog's accept and
 * reject.
 */
#include "TPop3RulesDlg.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TPop3RulesDlg::TPop3RulesDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    // The slot is virtual, so a derived dialog's override receives the click.
    connect(m_btnSelect, &QAbstractButton::clicked, this, &TPop3RulesDlg::slotSelect);
}

void TPop3RulesDlg::slotSelect()
{
    UtDebugObject::s_instance->warning("TPop3RulesDlg::slotSelect(): Not implemented yet");
}

void TPop3RulesDlg::languageChange()
{
    retranslateUi(this);
}
