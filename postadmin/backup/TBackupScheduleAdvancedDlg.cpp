/*
 * Sets up the generated dialog, whose two buttons end it as accepted or rejected.
 */
#include "TBackupScheduleAdvancedDlg.h"

#include "VFieldNames.h"

TBackupScheduleAdvancedDlg::TBackupScheduleAdvancedDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    setObjectName(QStringLiteral("TBackupScheduleAdvancedDlg"));
    VFieldNames::nameFields(this);
    languageChange();
    // Takes the larger value per dimension: a 300x200 minimum with a 340x180 hint becomes 340x200.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TBackupScheduleAdvancedDlg::languageChange()
{
    retranslateUi(this);
}
