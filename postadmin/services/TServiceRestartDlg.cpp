/*
 * Builds the restart dialog from its generated form; Restart is connected to accept, which lets
 * ServiceRestartDlg do its work in preAccept, and Cancel to reject.
 */
#include "TServiceRestartDlg.h"

#include "VFieldNames.h"

TServiceRestartDlg::TServiceRestartDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    connect(m_btnRestart, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TServiceRestartDlg::languageChange()
{
    retranslateUi(this);
}
