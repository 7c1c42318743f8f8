/*
 * Builds the certificate details dialog, whose Close button ends it through reject.
 */
#include "TSslCertificatesShowDlg.h"

#include "VFieldNames.h"

TSslCertificatesShowDlg::TSslCertificatesShowDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    // The larger value counts in each direction: a minimum of 400x200 with a hint of 350x260 gives
    // 400x260.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    connect(m_btnClose, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TSslCertificatesShowDlg::languageChange()
{
    retranslateUi(this);
}
