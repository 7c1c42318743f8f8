/*
 * Builds the update progress dialog, whose OK closes it as accepted whatever state the update is
 * in.
 */
#include "TAntivirUpdateInfoDlg.h"

#include "VFieldNames.h"

TAntivirUpdateInfoDlg::TAntivirUpdateInfoDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
}

void TAntivirUpdateInfoDlg::languageChange()
{
    retranslateUi(this);
}
