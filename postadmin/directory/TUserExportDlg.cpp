/*
 * Builds the publishing form and routes its controls to virtual slots, whose bodies here only log
 * a warning.
 */
#include "TUserExportDlg.h"

TUserExportDlg::TUserExportDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    // activated is emitted for a choice by the user, not when code sets the current index.
    connect(m_cboBooks, &QComboBox::activated, this, &TUserExportDlg::slotBookChanged);
    connect(m_btnExport, &QPushButton::clicked, this, &TUserExportDlg::slotExport);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TUserExportDlg::languageChange()
{
    retranslateUi(this);
}

void TUserExportDlg::slotExport()
{
    qWarning("TUserExportDlg::slotExport(): Not implemented yet");
}

void TUserExportDlg::slotBookChanged()
{
    qWarning("TUserExportDlg::slotBookChanged(): Not implemented yet");
}
