/*
 * Builds the alias dialog and connects its controls to virtual slots that only log a warning here,
 * leaving the behaviour to overrides in a subclass.
 */
#include "TAliasDlg.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QCompleter>

TAliasDlg::TAliasDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    resize(QSize(324, 240).expandedTo(minimumSizeHint()));
    // A combo box has a completer only while it is editable, so the layout must keep this one
    // editable or the pointer is null.
    m_cboFolder->completer()->setCompletionMode(QCompleter::InlineCompletion);

    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    // Sent only when the user picks an entry; code that sets the index has to run the slot itself.
    connect(m_cboDeliverTo, &QComboBox::activated, this, &TAliasDlg::slotDeliverChanged);
    connect(m_btnSelect, &QAbstractButton::clicked, this, &TAliasDlg::slotSelect);
    connect(m_edAlias, &QLineEdit::textChanged, this, &TAliasDlg::slotEnableChangedOK);
    connect(m_edAddress, &QLineEdit::textChanged, this, &TAliasDlg::slotEnableChangedOK);
}

void TAliasDlg::slotDeliverChanged()
{
    UtDebugObject::s_instance->warning("TAliasDlg::slotDeliverChanged(): Not implemented yet");
}

void TAliasDlg::slotSelect()
{
    UtDebugObject::s_instance->warning("TAliasDlg::slotSelect(): Not implemented yet");
}

void TAliasDlg::slotEnableChangedOK()
{
    UtDebugObject::s_instance->warning("TAliasDlg::slotEnableChangedOK(): Not implemented yet");
}

void TAliasDlg::languageChange()
{
    retranslateUi(this);
}
