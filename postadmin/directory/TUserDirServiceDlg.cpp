/*
 * Builds the form and wires its buttons and search field to virtual slots. UserActivateDlgTemp
 * overrides all six of them, and a connection made here to the base slot still reaches the
 * override; the bodies below only log a warning.
 */
#include "TUserDirServiceDlg.h"

TUserDirServiceDlg::TUserDirServiceDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    // Creates the widgets, so it must run before the connections that use them.
    setupUi(this);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m__btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnCheckSelected, &QPushButton::clicked, this, &TUserDirServiceDlg::slotCheckSelected);
    connect(m_btnUncheckSelected, &QPushButton::clicked, this, &TUserDirServiceDlg::slotUncheckSelected);
    connect(m_edSearch, &QLineEdit::textChanged, this, &TUserDirServiceDlg::slotSearchChanged);
}

void TUserDirServiceDlg::languageChange()
{
    retranslateUi(this);
}

void TUserDirServiceDlg::slotUncheckSelected()
{
    qWarning("TUserDirServiceDlg::slotUncheckSelected(): Not implemented yet");
}

void TUserDirServiceDlg::slotCheckSelected()
{
    qWarning("TUserDirServiceDlg::slotCheckSelected(): Not implemented yet");
}

// Not connected here: UserActivateDlgTemp::init() ties it to the list's check signal.
void TUserDirServiceDlg::slotEnableOk(VCheckListItem *)
{
    qWarning("TUserDirServiceDlg::slotEnableOk(VCheckListItem*): Not implemented yet");
}

void TUserDirServiceDlg::slotUpdateList()
{
    qWarning("TUserDirServiceDlg::slotUpdateList(): Not implemented yet");
}

void TUserDirServiceDlg::slotSearchChanged()
{
    qWarning("TUserDirServiceDlg::slotSearchChanged(): Not implemented yet");
}

void TUserDirServiceDlg::slotSearchExecute()
{
    qWarning("TUserDirServiceDlg::slotSearchExecute(): Not implemented yet");
}
