#include "TAttachmentFilterDlg.h"

#include "UtDebugObject.h"

TAttachmentFilterDlg::TAttachmentFilterDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    connect(m_cboType, &QComboBox::activated, this, &TAttachmentFilterDlg::slotTypeChanged);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TAttachmentFilterDlg::slotTypeChanged(int index)
{
    (void)index;
    UtDebugObject::s_instance->warning("TAttachmentFilterDlg::slotTypeChanged(int): Not implemented yet");
}

void TAttachmentFilterDlg::languageChange()
{
    retranslateUi(this);
}
