#pragma once

#include "TSpamFilterBlacklistWnd.h"
#include "VFormList.h"
#include "VTabPageEx.h"

class DBTable;
class DBTransTab;

// The "Blacklists" tab: the custom whitelist and blacklist address groups
// with the action on blacklisted senders ("Blacklists"), and the internet
// blacklists the server queries ("DnsBlacklists"), edited in
// SpamFilterBlacklistDlg. Both tables load and save together.
class SpamFilterBlacklistWnd : public VTabPageEx<VFormList<TSpamFilterBlacklistWnd>, 1>
{
    Q_OBJECT

public:
    explicit SpamFilterBlacklistWnd(QWidget *parent);
    ~SpamFilterBlacklistWnd() override;

    DBTable *table() const override;
    DBTable *settingsTable() const { return m_settings; }

    void loadData(bool clearQueue) override;
    bool applyChanges() override;
    void resetChanges() override;
    void setChanges() override;
    void acceptSettledChanges() override;
    bool toForm() override;
    void fromForm() override;
    bool preApplyChanges() override;
    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    bool showEditDlg(DBRow *row, bool isNew) override;

    // Gives both group combos the larger of their minimum widths.
    void correctMinimumWidth();

public slots:
    void slotEditAGBlack() override;
    void slotEditAGWhite() override;
    void slotCurrentBlacklistEnableChanged() override;
    void slotAddressGroupsChanged(DBTable *groups, bool initial);

signals:
    void signalEditAddressGroups(const QString &group);

private:
    enum Choice { NoChoice = 0, ChooseWhite = 1, ChooseBlack = 2 };

    DBRow *settingsRow() const;
    // Runs the group editor for one of the combos; a first group created
    // there is chosen for it.
    void editGroups(Choice choice, QComboBox *other);
    static bool showsEmpty(const QComboBox *box);

    DBTable *m_settings = nullptr;
    DBTable *m_blacklists = nullptr;
    DBTransTab *m_set = nullptr;
    DBTable *m_groups = nullptr;
    // Which combo takes the first group the editor creates; only while
    // the editor runs from one of this page's Edit buttons.
    Choice m_pending = NoChoice;
};
