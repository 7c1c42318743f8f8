/*
 * Sets up the generated dialog and leaves the reading and checking of its fields to its users.
 */
#include "TBackupScheduleDlg.h"

#include "VFieldNames.h"

TBackupScheduleDlg::TBackupScheduleDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    setObjectName(QStringLiteral("TBackupScheduleDlg"));
    VFieldNames::nameFields(this);
    // Must come before the minimum size, which depends on the label lengths.
    languageChange();
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TBackupScheduleDlg::languageChange()
{
    retranslateUi(this);
}
