/*
 * Sets up the generated account dialog and reports password edits to a virtual slot that only logs
 * a warning here.
 */
#include "TBackupScheduleUserDlg.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TBackupScheduleUserDlg::TBackupScheduleUserDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    setObjectName(QStringLiteral("TBackupScheduleUserDlg"));
    VFieldNames::nameFields(this);
    languageChange();
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    connect(pushButton1, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(pushButton2, &QAbstractButton::clicked, this, &QDialog::reject);
    // Fires on each change of the text, including one made by setText, so an override also runs
    // when code prefills the field.
    connect(m_edPassword, &QLineEdit::textChanged, this, &TBackupScheduleUserDlg::slotPasswordChanged);
}

void TBackupScheduleUserDlg::slotPasswordChanged()
{
    UtDebugObject::s_instance->warning("TBackupScheduleUserDlg::slotPasswordChanged(): Not implemented yet");
}

void TBackupScheduleUserDlg::languageChange()
{
    retranslateUi(this);
}
