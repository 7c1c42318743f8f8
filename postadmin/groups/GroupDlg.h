#pragma once

#include "GroupDlgTemp.h"
#include "TGroupDlg.h"

class DBRow;
class DBTable;

// The group dialog: one existing group of a domain. Its name is fixed; a
// group of a directory service shows its members read-only.
class GroupDlg : public GroupDlgTemp<TGroupDlg>
{
public:
    // `groups` holds `row`; `users`: the user rows of its domain.
    GroupDlg(QWidget *parent, DBRow *row, DBTable *groups, DBTable *users);
    ~GroupDlg() override;

    void setCurrentPage(int page) override;
};
