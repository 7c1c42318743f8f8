#pragma once

#include "TUserLdapDlg.h"
#include "VDialog.h"

// Before an account is added to a domain that shares its users and groups
// with a directory service: create a local account (preselected, so Enter
// at once chooses it) or activate one of the directory. The caller runs
// exec() and reads m_rbActivate after Accepted.
class UserLdapDlg : public VDialog<TUserLdapDlg>
{
public:
    UserLdapDlg(QWidget *parent, bool group);

    bool isActivate() const;
};
