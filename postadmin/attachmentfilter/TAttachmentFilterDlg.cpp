#include "TAttachmentFilterDlg.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TAttachmentFilterDlg::TAttachmentFilterDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    // At least the size the form's own minimum names, and never less than
    // its layout needs in the fonts at hand.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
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
