/*
 * Sets up the alias prompt and ties OK and Cancel to accept and reject, so the result of exec()
 * tells the caller which was chosen.
 */
#include "TDomainAddDlg.h"

#include "VFieldNames.h"

TDomainAddDlg::TDomainAddDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TDomainAddDlg::languageChange()
{
    retranslateUi(this);
}
