/*
 * Builds the new certificate dialog; OK and Cancel set the result of exec(), and the typed fields
 * stay readable through the public Ui base.
 */
#include "TSslCertificatesNewDlg.h"

#include "VFieldNames.h"

TSslCertificatesNewDlg::TSslCertificatesNewDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
}

void TSslCertificatesNewDlg::languageChange()
{
    retranslateUi(this);
}
