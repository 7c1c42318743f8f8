#pragma once

#include "DBObject.h"

class DBConn;

// A data-layer object working on one connection (not owned).
class DBConnObject : public DBObject
{
public:
    explicit DBConnObject(DBConn *conn) : m_conn(conn) {}

    DBConn *conn() const { return m_conn; }

protected:
    DBConn *m_conn;
};
