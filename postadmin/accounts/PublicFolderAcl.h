#pragma once

#include <QObject>
#include <QString>

#include <map>
#include <memory>

class DBConn;
class DBTable;

// The access lists of the public folders as last read from the server, one
// per folder, kept by the connection they were read on (a child of it, so
// they never outlive it). GUI thread only.
class PublicFolderAcl : public QObject
{
    Q_OBJECT

public:
    // The lists of `conn`, made on first use; null without a connection.
    static PublicFolderAcl *of(DBConn *conn);

    ~PublicFolderAcl() override;

    // "#public@" and the address's domain (the part after its first "@",
    // the whole address without one) for folders per domain, else "#public".
    static QString folder(const QString &address, bool perDomain);

    // Whether the address (letter case ignored) holds the administer right
    // "a" on its public folder. With `reload`, or when that folder was never
    // read, its list is read again; a failed read keeps the list read before
    // and answers false.
    bool hasAdminRight(const QString &address, bool perDomain, bool reload);

    // The statement that grants the address every right on its public
    // folder, or takes them all away.
    static QString setRightsQuery(const QString &address, bool grant, bool perDomain);

private:
    explicit PublicFolderAcl(DBConn *conn);

    DBConn *m_conn;
    std::map<QString, std::unique_ptr<DBTable>> m_tables; // by folder
};
