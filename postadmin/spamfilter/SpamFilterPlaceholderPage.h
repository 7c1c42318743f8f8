#pragma once

#include "TSectionPlaceholderWnd.h"
#include "VTabPageEx.h"

#include <QList>
#include <QStringList>

class DBTable;

// A tab of the spam filter whose page is not built yet: it loads nothing
// and says so. A page that will choose address groups already takes the
// section's group names (and remembers each delivery) and can ask the
// section to open the group editor.
class SpamFilterPlaceholderPage : public VTabPageEx<TSectionPlaceholderWnd, 1>
{
    Q_OBJECT

public:
    // One delivery of the section's group names: its number among the
    // deliveries to every such page, the table, whether it was the first
    // one, the distinct names it held and whether the page had loaded by
    // then.
    struct Delivery
    {
        int sequence = 0;
        DBTable *names = nullptr;
        bool initial = false;
        QStringList groups;
        bool loaded = false;
    };

    SpamFilterPlaceholderPage(QWidget *parent, bool showsGroups);

    bool showsGroups() const { return m_showsGroups; }
    const QList<Delivery> &deliveries() const { return m_deliveries; }
    int loads() const { return m_loads; }

    void loadData(bool clearQueue) override;
    bool applyChanges() override { return true; }
    void resetChanges() override {}
    void setChanges() override {}
    bool toForm() override { return true; }

    // What the page's edit button will do: asks for the group editor.
    void editAddressGroups(const QString &group) { emit signalEditAddressGroups(group); }

public slots:
    void slotAddressGroupsChanged(DBTable *names, bool initial);

signals:
    void signalEditAddressGroups(const QString &group);

private:
    bool m_showsGroups;
    QList<Delivery> m_deliveries;
    int m_loads = 0;
};
