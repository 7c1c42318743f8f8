#pragma once

#include "DBConnObject.h"

#include <QString>
#include <QStringList>

#include <map>

// The content of a transaction and the position of the item being executed.
template <class T>
class DBTransObject : public DBConnObject
{
public:
    explicit DBTransObject(DBConn *conn) : DBConnObject(conn) {}

    void clear()
    {
        reset();
        m_content = T();
    }

    T &content() { return m_content; }
    const T &content() const { return m_content; }
    int position() const { return m_position; }

protected:
    T m_content{};
    int m_position = 0;
};

// Statements in order (the statement batch).
using DBTransObjectReq = DBTransObject<QStringList>;
// Pending statements by control id, each id's in filing order (the change
// controller). std::multimap keeps equal keys in insertion order.
using DBTransObjectCtrl = DBTransObject<std::multimap<int, QString>>;
