#pragma once

#include "AccountExportOption.h"
#include "GroupDlgTemp.h"
#include "TGroupWiz.h"

class DBRow;
class DBTable;

// The new-group wizard: one local group of a domain in five pages. Next
// leaves the first page only with a name no group of the domain has;
// Finish writes the group row and then, under the group's final name, the
// memberships. The publish box is offered while the group has an address.
class GroupWiz : public GroupDlgTemp<TGroupWiz>
{
public:
    // `groups` holds the new `row`; `users`: the user rows of its domain.
    GroupWiz(QWidget *parent, DBRow *row, DBTable *groups, DBTable *users);

    // Whether the group is to be published after the next Apply.
    bool exported() const;
    void actualizeExport();

    void setCurrentPage(int page) override;
    bool validateCurrentPage() override;
    void accept() override;

    void slotRemoveAddresses() override;
    void slotAddAddress() override;
    void slotNameChanged() override;
    void slotPageChanged() override;
    void slotExportChanged() override;

protected:
    // Memberships are written by accept(), once the key check passed.
    void fromUsers() override {}

private:
    AccountExportOption m_export;
};
