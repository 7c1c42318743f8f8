#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class DBRow;
class FLogTable;

// The output streams of each log by kind, built from the rows of the table
// "Log": per log name its file, syslog and RADIUS stream row (each may be
// null). The rows belong to the table; an entry is valid only while that
// table and its rows live.
class LogDict
{
public:
    struct DBRowsCpy
    {
        DBRow *rows[3] = {nullptr, nullptr, nullptr}; // file, syslog, RADIUS
        DBRow *file() const { return rows[0]; }
        DBRow *syslog() const { return rows[1]; }
        DBRow *radius() const { return rows[2]; }
    };

    LogDict();
    virtual ~LogDict();
    LogDict(const LogDict &) = delete;
    LogDict &operator=(const LogDict &) = delete;

    // Rebuilds the dictionary from the table's current rows: of several
    // streams of one kind the later one in table order fills the slot; a
    // name whose streams were all unknown gets an entry of three nulls.
    void setRowsDict(const FLogTable &table);
    void clear();
    // The entry of a log (names compared case-sensitively), or null.
    DBRowsCpy *find(const QString &log) const;
    int count() const { return int(m_entries.size()); }
    QStringList names() const;

private:
    std::map<QString, std::unique_ptr<DBRowsCpy>> m_entries;
    QStringList m_order;
};
