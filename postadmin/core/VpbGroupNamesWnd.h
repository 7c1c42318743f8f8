#pragma once

#include "TVFormTab.h"
#include "VFormTab.h"

class DBTable;

// A tabbed settings window whose pages offer IP address groups: the window
// owns the group names, loads them before its pages (the current page then
// loads, the others when first shown), hands them to the pages once loaded
// and again after the address-group editor saved, and opens that editor
// for any page that asks.
class VpbGroupNamesWnd : public VFormTab<TVFormTab>
{
    Q_OBJECT

public:
    VpbGroupNamesWnd(QWidget *parent, const char *name);
    ~VpbGroupNamesWnd() override;

    DBTable *groupNames() const { return m_names; }

    void dataLoaded() override;
    void loadData(bool clearQueue) override;

public slots:
    void slotEditAddressGroups();

signals:
    void signalAddressGroupsChanged(DBTable *names, bool initial);

private:
    DBTable *m_names;
};
