/*
 * Builds the login form and routes the directory kind, Advanced and OK to virtual slots that only
 * log a warning here.
 */
#include "TUserImportLoginDlg.h"

TUserImportLoginDlg::TUserImportLoginDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    connect(m_cboFrom, &QComboBox::activated, this, &TUserImportLoginDlg::slotFromActivated);
    connect(m_btnAdvanced, &QPushButton::clicked, this, &TUserImportLoginDlg::slotAdvanced);
    // OK goes to slotOK() and not to accept(), so a click does not close the dialog by itself;
    // Cancel rejects it directly.
    connect(m_btnOK, &QPushButton::clicked, this, &TUserImportLoginDlg::slotOK);
    connect(m__btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TUserImportLoginDlg::languageChange()
{
    retranslateUi(this);
}

void TUserImportLoginDlg::slotFromActivated(int)
{
    qWarning("TUserImportLoginDlg::slotFromActivated(int): Not implemented yet");
}

void TUserImportLoginDlg::slotAdvanced()
{
    qWarning("TUserImportLoginDlg::slotAdvanced(): Not implemented yet");
}

void TUserImportLoginDlg::slotOK()
{
    qWarning("TUserImportLoginDlg::slotOK(): Not implemented yet");
}
