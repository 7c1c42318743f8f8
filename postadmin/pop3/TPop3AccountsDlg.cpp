/*
 * Sets up the POP3 account dialog from its generated form and wires its controls. OK and Cancel go
 * straight to QDialog; the other signals go to virtual slots, so an override in a derived dialog
 * is what runs, although the connections name this class.
 */
#include "TPop3AccountsDlg.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TPop3AccountsDlg::TPop3AccountsDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    connect(m__btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    // The casts give the braced list one element type, which the loop needs to deduce it. The
    // clicked signal does not follow from setChecked, so code that fills these buttons has to call
    // the slot itself.
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(m_chkUseSSL),
                                    static_cast<QAbstractButton *>(m_rbSort),
                                    static_cast<QAbstractButton *>(m_rbAddress)})
        connect(button, &QAbstractButton::clicked, this, &TPop3AccountsDlg::slotEnableChanged);
    connect(m_cboMode, qOverload<int>(&QComboBox::activated), this, &TPop3AccountsDlg::slotPortChanged);
    connect(m_btnDefault, &QAbstractButton::clicked, this, &TPop3AccountsDlg::slotDefaultPort);
    connect(m_cboKB, qOverload<int>(&QComboBox::activated), this, &TPop3AccountsDlg::slotUnitsChanged);
    connect(m_btnSelect, &QAbstractButton::clicked, this, &TPop3AccountsDlg::slotSelect);
    // Unlike activated above, textChanged is also emitted when code changes the text, so this slot
    // can run while the dialog is being filled.
    connect(m_edPort, &QLineEdit::textChanged, this, &TPop3AccountsDlg::slotPortTextChanged);
}

void TPop3AccountsDlg::slotDefaultPort()
{
    UtDebugObject::s_instance->warning("TPop3AccountsDlg::slotDefaultPort(): Not implemented yet");
}

void TPop3AccountsDlg::slotSelect()
{
    UtDebugObject::s_instance->warning("TPop3AccountsDlg::slotSelect(): Not implemented yet");
}

void TPop3AccountsDlg::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TPop3AccountsDlg::slotEnableChanged(): Not implemented yet");
}

void TPop3AccountsDlg::slotPortChanged()
{
    UtDebugObject::s_instance->warning("TPop3AccountsDlg::slotPortChanged(): Not implemented yet");
}

void TPop3AccountsDlg::slotUnitsChanged()
{
    UtDebugObject::s_instance->warning("TPop3AccountsDlg::slotUnitsChanged(): Not implemented yet");
}

void TPop3AccountsDlg::slotPortTextChanged()
{
    UtDebugObject::s_instance->warning("TPop3AccountsDlg::slotPortTextChanged(): Not implemented yet");
}

// Renews the texts of the generated form; texts set elsewhere in code are not touched.
void TPop3AccountsDlg::languageChange()
{
    retranslateUi(this);
}
