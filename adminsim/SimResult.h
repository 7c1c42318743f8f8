#pragma once

#include "tinydb_defs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the statement engine answers for one statement: an error code with
// the server's error number, or a success with the kind of statement
// executed ('s' with a table, 'i', 'u', 'd') and the number of rows it
// changed. Table cells use the forms of SimValues.
struct SimResult
{
    struct Column
    {
        QString name;
        int type = 1;
        unsigned flags = 0; // bit 0: key column
    };

    int code = 0;
    int syserr = 0;
    char cmd = 's';
    qint64 affected = 0;
    QList<Column> columns;
    QList<QVariantList> rows;
    QString text; // why a write was refused, for adminsim's log (never sent)

    bool ok() const { return code == 0; }

    // The positions of the named columns (letter case ignored), -1 for a
    // name the result lacks.
    QList<int> columnPositions(const QStringList &names) const
    {
        QList<int> out;
        for (const QString &name : names) {
            int at = -1;
            for (int i = 0; i < columns.size(); ++i)
                if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                    at = i;
            out << at;
        }
        return out;
    }

    // One row of one whole-number column, as a command function answers.
    static SimResult number(const QString &column, qint64 value)
    {
        SimResult r;
        r.columns = {{column, TinyDBInt, 0}};
        r.rows = {{value}};
        return r;
    }

    static SimResult error(int code, int syserr = 0)
    {
        SimResult r;
        r.code = code;
        r.syserr = syserr;
        return r;
    }
};
