#pragma once

#include "DBCOL.h"
#include "DBTable.h"

#include <QString>
#include <QStringList>

// The access list of one mailing list's archive folder
// ("#lists/<domain>/<list>/archive"), read through "FolderGetAcl". Its
// differences grant or withdraw reading (the rights "l" and "r") through
// "FolderSetAcl"; other letters of an entry are never sent. Switched off,
// the table produces no statement at all (a removed list).
class VpbFolderAclTable : public DBTable
{
    Q_OBJECT

public:
    static const DBCOL columns[];

    VpbFolderAclTable(DBConn *conn, const QString &listName, const QString &domain, bool isNew);
    ~VpbFolderAclTable() override;

    // The grant statement when the rights hold both "l" and "r", otherwise
    // the withdrawal.
    static QString setAclQuery(const QString &folder, const QString &user, const QString &rights);
    static QString archiveFolder(const QString &listName, const QString &domain);
    // Whether the rights text grants reading ("l" and "r", letter case counting).
    static bool grantsReading(const QString &rights);
    // The rights text without its "l" and "r".
    static QString withoutReading(const QString &rights);

    const QString &folder() const { return m_folder; }
    bool isNew() const { return m_isNew; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    // Withdraws reading from every current row, keeping the rows.
    void removeAllRows();

    QStringList makeInsert(DBRow *row) override;
    QStringList makeUpdate(DBRow *oldRow, DBRow *row) override;
    QStringList makeRemove(DBRow *row) override;

private:
    QString m_folder;
    bool m_enabled = true;
    bool m_isNew = false;
};
