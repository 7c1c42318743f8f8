/*
 * Builds the certificate text dialog; Close rejects, as Escape does by default, so both ways out
 * give the caller the same result.
 */
#include "TSslCertificatesViewDlg.h"

#include "VFieldNames.h"

TSslCertificatesViewDlg::TSslCertificatesViewDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    connect(m_btnClose, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TSslCertificatesViewDlg::languageChange()
{
    retranslateUi(this);
}
