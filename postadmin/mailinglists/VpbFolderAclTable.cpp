/*
 * Turns edits of an archive folder's access rows into FolderSetAcl statements. The constructor
 * derives the folder path from list and domain; the loading call and the later statements both use
 * it. The insert, update and remove hooks go through setAclQuery(), which reduces a rights text to
 * one grant or withdrawal of reading, and they return nothing while the table is disabled.
 */
#include "VpbFolderAclTable.h"

#include "DBRow.h"
#include "DBUtil.h"
#include "FolderGetAcl.h"
#include "tinydb_defs.h"

const DBCOL VpbFolderAclTable::columns[] = {{TinyDBString, "User", 0}, {TinyDBString, "Acl", 0}, {0, nullptr, 0}};

// The path is built twice because the base class is constructed before m_folder exists.
VpbFolderAclTable::VpbFolderAclTable(DBConn *conn, const QString &listName, const QString &domain, bool isNew)
    : DBTable(conn, dbFunctionCall(QStringLiteral("FolderGetAcl"), QStringList{archiveFolder(listName, domain)}),
              columns, false, true, nullptr, nullptr, false, false),
      m_folder(archiveFolder(listName, domain)), m_isNew(isNew)
{
}

VpbFolderAclTable::~VpbFolderAclTable() = default;

QString VpbFolderAclTable::archiveFolder(const QString &listName, const QString &domain)
{
    // List "news" in domain "example.org" gives "#lists/example.org/news/archive".
    return QStringLiteral("#lists/") + domain + u'/' + listName + QStringLiteral("/archive");
}

bool VpbFolderAclTable::grantsReading(const QString &rights)
{
    return rights.contains(FolderGetAcl::valRightsList) && rights.contains(FolderGetAcl::valRightsRead);
}

QString VpbFolderAclTable::withoutReading(const QString &rights)
{
    QString out = rights;
    // QString::remove() drops each occurrence, so "lrswl" becomes "sw".
    out.remove(FolderGetAcl::valRightsList);
    out.remove(FolderGetAcl::valRightsRead);
    return out;
}

QString VpbFolderAclTable::setAclQuery(const QString &folder, const QString &user, const QString &rights)
{
    const bool grant = grantsReading(rights);
    // Every value is escaped and quoted by itself: nothing in a name is
    // taken for a placeholder or ends its argument.
    return QStringLiteral("select ")
        + dbFunctionCall(QStringLiteral("FolderSetAcl"),
                         QStringList{folder, user, grant ? FolderGetAcl::valAddRightsRead : FolderGetAcl::valRemRightsRead,
                                     grant ? QStringLiteral("1") : QStringLiteral("0")});
}

void VpbFolderAclTable::removeAllRows()
{
    // A row holding "lrs" becomes "s" and then differs from its loaded text; a row with neither
    // letter keeps its text and causes no update.
    for (const auto &row : rows())
        row->set(QStringLiteral("Acl"), withoutReading(row->text(QStringLiteral("Acl"))));
}

QStringList VpbFolderAclTable::makeInsert(DBRow *row)
{
    if (!m_enabled)
        return {};
    return {setAclQuery(m_folder, row->text(QStringLiteral("User")), row->text(QStringLiteral("Acl")))};
}

QStringList VpbFolderAclTable::makeUpdate(DBRow *oldRow, DBRow *row)
{
    if (!m_enabled || isEqualValue(oldRow->text(QStringLiteral("Acl")), row->text(QStringLiteral("Acl")), true))
        return {};
    return {setAclQuery(m_folder, row->text(QStringLiteral("User")), row->text(QStringLiteral("Acl")))};
}

QStringList VpbFolderAclTable::makeRemove(DBRow *row)
{
    if (!m_enabled)
        return {};
    // An empty rights text fails grantsReading(), which makes this statement the withdrawal.
    return {setAclQuery(m_folder, row->text(QStringLiteral("User")), QString())};
}
