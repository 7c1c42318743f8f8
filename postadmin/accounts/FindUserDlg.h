#pragma once

#include "TFindUserDlg.h"
#include "VCols.h"
#include "VDialog.h"

#include <QString>
#include <QStringList>

class DBRow;
class DBTable;
class DBTransTab;
class QLineEdit;

// The picker of one user or group (or several) of a mail domain: lists the
// domain's rows of "User" and "Group", narrowed by a substring filter, and
// turns the chosen row into an address. Single selection writes the
// address into the caller's edit; multiple selection hands a list back.
// Reads the server, never writes it. The caller builds it on its stack,
// calls initDialog(true) and exec(), and reads the results after Accepted.
class FindUserDlg : public VDialog<TFindUserDlg>
{
public:
    enum Flags : unsigned {
        FindUsers = 1,
        FindGroups = 2,
        GroupNames = 4,
        FixedDomain = 8,
        MultiSelect = 16,
    };

    // `hidden`: entries Name@Domain never offered (not owned, may be null);
    // `target`: the edit that gets the address (not owned, may be null).
    FindUserDlg(QWidget *parent, unsigned int flags, QLineEdit *target, const QString &domain,
                const QStringList *hidden);
    ~FindUserDlg() override;

    static QString groupName(const QString &name);
    QString retAddressGroup(const DBRow *row) const;

    const QString &fullName() const { return m_fullName; }
    const QStringList &addressList() const { return m_addressList; }
    const QString &resultText() const { return m_result; }
    const QString &chosenDomain() const { return m_chosenDomain; }
    unsigned int flags() const { return m_flags; }

    void slotDomainChanged(const QString &domain) override;
    void slotSelectionChanged() override;
    void slotFilterChanged() override;
    void slotUpdateList();

    // The lists' rows are rebuilt from the loaded tables.
    void updateUsers();

protected:
    void setControlsEnabled(bool on) override;
    void loadData(bool clearQueue) override;
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;

private:
    void initCaption();
    bool isUserHidden(const DBRow *row) const;
    bool passFilter(const DBRow *row, const QString &filter) const;
    void addRows(const DBTable *table, const QString &domain, const QString &filter, bool group);
    QString rowAddress(const DBRow *row, bool group) const;
    void fromDialogMultiSelect();
    void setResultToEdit();

    DBTable *m_domainTable = nullptr;
    DBTable *m_userTable = nullptr;
    DBTable *m_groupTable = nullptr;
    DBTransTab *m_trans = nullptr;
    QString m_result;
    QString m_fullName;
    QString m_chosenDomain;
    QStringList m_addressList;
    QString m_domain;
    unsigned int m_flags;
    VCols m_cols;
    const QStringList *m_hidden;
    QLineEdit *m_target;
};
