/*
 * Builds the scheduling dialog from its generated form and connects its buttons, range box and
 * type combo. The slots are virtual, so the overrides in SchedulingDlg run through the connections
 * made here.
 */
#include "TSchedulingDlg.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TSchedulingDlg::TSchedulingDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_btnEditTimeInt, &QAbstractButton::clicked, this, &TSchedulingDlg::slotEditTimeInt);
    // Neither clicked nor activated is emitted when code sets the state, which is why
    // SchedulingDlg calls both slots itself after loading a row.
    connect(m_chkValid, &QAbstractButton::clicked, this, &TSchedulingDlg::slotEnableChanged);
    connect(m_cboType, qOverload<int>(&QComboBox::activated), this, &TSchedulingDlg::slotTypeChanged);
}

void TSchedulingDlg::slotEditTimeInt()
{
    UtDebugObject::s_instance->warning("TSchedulingDlg::slotEditTimeInt(): Not implemented yet");
}

void TSchedulingDlg::slotTypeChanged()
{
    UtDebugObject::s_instance->warning("TSchedulingDlg::slotTypeChanged(): Not implemented yet");
}

void TSchedulingDlg::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TSchedulingDlg::slotEnableChanged(): Not implemented yet");
}

void TSchedulingDlg::languageChange()
{
    // Renews the form's own texts; combo entries added in the SchedulingDlg constructor are not
    // among them.
    retranslateUi(this);
}
