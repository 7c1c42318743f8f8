/*
 * Sets up the node dialog from its generated layout and lets OK and Cancel close it as accepted or
 * rejected, checking no input.
 */
#include "TClusteringNodeListDlg.h"

#include "VFieldNames.h"

TClusteringNodeListDlg::TClusteringNodeListDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TClusteringNodeListDlg::languageChange()
{
    retranslateUi(this);
}
