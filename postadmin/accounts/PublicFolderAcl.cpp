/*
 * Answers from cached access lists whether an address may administer its public folder, and builds
 * the statement that changes this. Both hasAdminRight() and setRightsQuery() take the folder name
 * from folder(), so they mean the same folder. Building a statement does not touch the cache: once
 * it has been run, hasAdminRight() needs reload to see the effect.
 */
#include "PublicFolderAcl.h"

#include "DBCOL.h"
#include "DBConn.h"
#include "DBRow.h"
#include "DBTable.h"
#include "FolderGetAcl.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

#include <QVariantList>

namespace {

const DBCOL aclCols[] = {{TinyDBString, "User", 0}, {TinyDBString, "Acl", 0}, {0, nullptr, 0}};

} // namespace

PublicFolderAcl::PublicFolderAcl(DBConn *conn) : QObject(conn), m_conn(conn) {}

PublicFolderAcl::~PublicFolderAcl() = default;

PublicFolderAcl *PublicFolderAcl::of(DBConn *conn)
{
    if (!conn)
        return nullptr;
    // Looking among the connection's direct children is what keeps it to one cache for each
    // connection.
    if (auto *acl = conn->findChild<PublicFolderAcl *>(QString(), Qt::FindDirectChildrenOnly))
        return acl;
    return new PublicFolderAcl(conn);
}

QString PublicFolderAcl::folder(const QString &address, bool perDomain)
{
    if (!perDomain)
        return FolderGetAcl::publicFolder;
    const qsizetype at = address.indexOf(u'@');
    return FolderGetAcl::publicFolderDomain.arg(at < 0 ? address : address.mid(at + 1));
}

bool PublicFolderAcl::hasAdminRight(const QString &address, bool perDomain, bool reload)
{
    const QString name = folder(address, perDomain);
    auto it = m_tables.find(name);
    if (reload || it == m_tables.end()) {
        auto table = std::make_unique<DBTable>(
            m_conn, vpbUtFunctionCall(QStringLiteral("FolderGetAcl"), QVariantList{name}), aclCols);
        // The new table enters the map only after a successful select, so a failure discards it
        // and leaves the old entry untouched.
        if (!table->synSelect())
            return false;
        it = m_tables.insert_or_assign(name, std::move(table)).first;
    }
    for (const auto &row : it->second->rows()) {
        // The first row matching the address decides; later rows are not consulted.
        if (row->text(QStringLiteral("User")).compare(address, Qt::CaseInsensitive) == 0)
            return row->text(QStringLiteral("Acl")).contains(u'a');
    }
    return false;
}

QString PublicFolderAcl::setRightsQuery(const QString &address, bool grant, bool perDomain)
{
    const QVariantList args{folder(address, perDomain), address,
                            grant ? FolderGetAcl::valAddRightsAdmin : FolderGetAcl::valRemRightsAdmin,
                            QStringLiteral("0")};
    return QStringLiteral("select ") + vpbUtFunctionCall(QStringLiteral("FolderSetAcl"), args);
}
