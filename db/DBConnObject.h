#pragma once

#include "DBConn.h"
#include "DBObject.h"

#include <QPointer>

// A data-layer object working on one connection (not owned). The object may
// outlive its connection (a table kept by a window across a reconnect, or a
// child object of the connection, which goes only after the connection's own
// parts): the pointer becomes null as soon as the connection begins its
// destruction, and the object then acts as without a connection.
class DBConnObject : public DBObject
{
public:
    explicit DBConnObject(DBConn *conn) : m_conn(conn) {}

    DBConn *conn() const { return m_conn.data(); }

protected:
    QPointer<DBConn> m_conn;
};
