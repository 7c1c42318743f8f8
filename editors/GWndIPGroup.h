#pragma once

#include "GDefinitionList.h"
#include "GIPGroupItem.h"

// The IP address groups editor over the table IpAccessList: the groups as
// nodes with their entries under them. A section of the main window, or the
// content of GFormDialog<GWndIPGroup>.
class GWndIPGroup : public GDefinitionList<GIPGroupItem>
{
    Q_OBJECT

public:
    GWndIPGroup(QWidget *parent, const QString &name, bool inDialog);

    QString dlgCaption() const override;
    void initWritableTable() override;
    // Whether the entry dialog takes host names: never in this system.
    virtual bool isHostName() const { return false; }

    void setCols(bool *sorting) override;
    bool showEditDlg(DBRow *row, bool isNew) override;

    // Removes, from the last row to the first, every row of the group and
    // every reference "=name" of another group; true when a reference went.
    bool removeAddressGroupsWithSameName(const QString &name);

protected:
    QString newName() const override;
    bool removeWithSameName(const QString &name) override
    {
        return removeAddressGroupsWithSameName(name);
    }
};
