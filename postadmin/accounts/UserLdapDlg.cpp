/*
 * Rewords both radio buttons when the account is a group, and reads the choice straight from the
 * activate button's checked state.
 */
#include "UserLdapDlg.h"

#include "AccountDialogFlags.h"

#include <QRadioButton>

UserLdapDlg::UserLdapDlg(QWidget *parent, bool group)
    : VDialog<TUserLdapDlg>(parent, nullptr, true, accounts::dialogFlags)
{
    if (group) {
        m_rbCreate->setText(tr("Create local group"));
        m_rbActivate->setText(tr("&Activate group in directory service"));
    }
}

bool UserLdapDlg::isActivate() const
{
    return m_rbActivate->isChecked();
}
