/*
 * Edits the account stored in the settings row and checks it before OK. The edited flag of the
 * password field steers everything: it enables the confirmation, makes preAccept compare the two
 * entries and lets fromDialog write a password.
 */
#include "BackupScheduleUserDlg.h"

#include "DBRow.h"
#include "VDialogFlags.h"
#include "VpbConst.h"
#include "VpbUtMessage.h"

BackupScheduleUserDlg::BackupScheduleUserDlg(QWidget *parent, DBRow *row)
    : VDialog<TBackupScheduleUserDlg>(parent, nullptr, row, nullptr, true, vDialogFlags)
{
    m_edConfirmPassword->setEnabled(false);
}

void BackupScheduleUserDlg::slotPasswordChanged()
{
    m_edConfirmPassword->setEnabled(m_edPassword->m_edited);
}

bool BackupScheduleUserDlg::toDialog()
{
    m_edUser->setText(m_row->text("RemoteUser"));
    if (m_row->text("Password").isEmpty())
        m_edPassword->setDummyText(VpbConst::dummyTextNewPassword());
    return true;
}

// Differing passwords stop OK outright. The other two checks only ask, and the administrator may
// keep the name as it is.
bool BackupScheduleUserDlg::preAccept()
{
    const bool typed = m_edPassword->m_edited;
    if (typed && m_edPassword->getPassword() != m_edConfirmPassword->getPassword()) {
        warningMessage(tr("Invalid confirmation password"));
        return false;
    }
    const QString user = m_edUser->text();
    if (typed && user.isEmpty() && vpbUtWantCorrect(this, tr("You should fill the user name."))) {
        m_edUser->setFocus();
        return false;
    }
    // domain\username: one backslash, with text on both sides.
    const bool wellFormed = user.count(u'\\') == 1 && !user.startsWith(u'\\') && !user.endsWith(u'\\');
    // "office\backup" passes; "backup", "\backup", "office\" and an empty name bring up the
    // question.
    if (!wellFormed
        && vpbUtWantCorrect(this, tr("You should specify the user name in this format: 'domain\\username'."))) {
        m_edUser->setFocus();
        return false;
    }
    return true;
}

void BackupScheduleUserDlg::fromDialog()
{
    m_row->set("RemoteUser", m_edUser->text());
    // Without this test, changing just the user name would overwrite the stored password.
    if (m_edPassword->m_edited)
        m_row->set("Password", m_edPassword->getDBPassword());
}
