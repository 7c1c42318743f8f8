#pragma once

#include "TRemoteAdministrationWnd.h"

#include <QString>

class DBRow;
class DBTable;
class DBTransTab;
class QCheckBox;
class QComboBox;
class QPushButton;

// The Remote Administration section: whether the server takes
// administration, and web administration, from the network, each
// optionally limited to one IP address group, with the group editor at
// hand. One row of "Administration"; the group names come from
// "IpAccessList".
class RemoteAdministrationWnd : public TRemoteAdministrationWnd
{
    Q_OBJECT

public:
    explicit RemoteAdministrationWnd(QWidget *parent = nullptr);

    void loadData(bool clearQueue) override;
    bool applyChanges() override;
    void resetChanges() override;
    void setChanges() override;
    bool toForm() override;
    void fromForm() override;
    bool preApplyChanges() override;

    DBTable *administrationTable() const { return m_tabAdministration; }
    DBTable *groupNamesTable() const { return m_tabIpAccessList; }

public slots:
    void slotEditAG() override;
    void slotEnableChanged() override;
    void slotEnableAclChanged() override;
    void slotEnableAclChangedWeb() override;
    void slotEnableChangedWeb() override;

private:
    // One half of the page: the network switch, the group limit and its
    // combo, which remembers the group while the limit is off.
    struct Half
    {
        QCheckBox *enable;
        QCheckBox *only;
        QComboBox *acl;
        QPushButton *edit;
        const char *enabledColumn;
        const char *aclColumn;
        QString saved;
    };

    void fillHalf(Half &half, const DBRow *row);
    void refillHalf(Half &half);
    void followOnly(Half &half);
    void followEnable(Half &half);
    void fromHalf(const Half &half, DBRow *row) const;
    bool halfRefused(const Half &half);

    DBTable *m_tabAdministration;
    DBTable *m_tabIpAccessList;
    DBTransTab *m_trans;
    Half m_admin;
    Half m_web;
};
