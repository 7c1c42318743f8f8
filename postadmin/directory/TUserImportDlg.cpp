/*
 * Builds the import form and connects its controls to virtual slots, so that a subclass such as
 * UserActivateDlgTemp receives the calls through its overrides. The bodies below only log a
 * warning.
 */
#include "TUserImportDlg.h"

TUserImportDlg::TUserImportDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    // The buttons and the search field exist only after this call, so the connections follow it.
    setupUi(this);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m__btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnCheckSelected, &QPushButton::clicked, this, &TUserImportDlg::slotCheckSelected);
    connect(m_btnUncheckSelected, &QPushButton::clicked, this, &TUserImportDlg::slotUncheckSelected);
    connect(m_edSearch, &QLineEdit::textChanged, this, &TUserImportDlg::slotSearchChanged);
}

void TUserImportDlg::languageChange()
{
    retranslateUi(this);
}

void TUserImportDlg::slotUncheckSelected()
{
    qWarning("TUserImportDlg::slotUncheckSelected(): Not implemented yet");
}

void TUserImportDlg::slotCheckSelected()
{
    qWarning("TUserImportDlg::slotCheckSelected(): Not implemented yet");
}

void TUserImportDlg::slotEnableOk(VCheckListItem *)
{
    qWarning("TUserImportDlg::slotEnableOk(VCheckListItem*): Not implemented yet");
}

// No control of the form is connected to this slot; UserActivateDlgTemp calls its override when
// the list has to be rebuilt.
void TUserImportDlg::slotUpdateList()
{
    qWarning("TUserImportDlg::slotUpdateList(): Not implemented yet");
}

void TUserImportDlg::slotSearchChanged()
{
    qWarning("TUserImportDlg::slotSearchChanged(): Not implemented yet");
}

void TUserImportDlg::slotSearchExecute()
{
    qWarning("TUserImportDlg::slotSearchExecute(): Not implemented yet");
}
