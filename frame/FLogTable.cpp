#include "FLogTable.h"

#include "DBCOL.h"
#include "DBKol.h"
#include "DBKols.h"
#include "DBRow.h"
#include "DBUtil.h"

namespace {

const DBCOL logCols[] = {{DBKol::String, "LogName", 1},  {DBKol::String, "StreamURL", 1},
                         {DBKol::Int, "StreamFlags", 0}, {DBKol::Int, "RotateCount", 0},
                         {DBKol::Int, "RotateFlags", 0}, {DBKol::Int64, "MaxSize", 0},
                         {DBKol::Int, "NextRotate", 0},  {0, nullptr, 0}};

QString int32Text(const DBRow *row, const char *column)
{
    bool ok = false;
    const int value = row->text(column).trimmed().toInt(&ok);
    return QString::number(ok ? value : 0);
}

QString int64Text(const DBRow *row, const char *column)
{
    bool ok = false;
    const qint64 value = row->text(column).trimmed().toLongLong(&ok);
    return QString::number(ok ? value : 0);
}

// The first arguments of every stream operation: log name, operation, URL.
QStringList streamArgs(const DBRow *row, int op)
{
    return {FLogTable::literal(row->text("LogName")), QString::number(op),
            FLogTable::literal(row->text("StreamURL"))};
}

QString addCall(const DBRow *row)
{
    return FLogTable::ctrlCall(streamArgs(row, 7)
                               << int32Text(row, "StreamFlags") << int32Text(row, "RotateFlags")
                               << int64Text(row, "MaxSize") << int32Text(row, "RotateCount"));
}

// The operations that carry a changed column over, in the order they are
// sent; a changed URL comes first, as an add and a removal.
struct StreamOperation
{
    const char *column;
    int code;
    bool wide;
};
constexpr StreamOperation streamOperations[] = {
    {"StreamFlags", 6, false},
    {"RotateCount", 11, false},
    {"RotateFlags", 9, false},
    {"MaxSize", 10, true},
};
constexpr int urlStatements = 2;

} // namespace

const DBCOL *FLogTable::columns()
{
    return logCols;
}

FLogTable::FLogTable(DBConn *conn, const QString &table, const DBCOL *cols, bool incremental, bool ignoreCase,
                     const char *where, const char *controls, bool directory, bool keepRowsOnLoad)
    : DBTable(conn, table, cols, incremental, ignoreCase, where, controls, directory, keepRowsOnLoad)
{
}

QString FLogTable::literal(const QString &text)
{
    return u'\'' + dbEscape(text) + u'\'';
}

QString FLogTable::ctrlCall(const QStringList &arguments)
{
    return QStringLiteral("select LogCtrl(") + arguments.join(QStringLiteral(", ")) + u')';
}

QStringList FLogTable::makeInsert(DBRow *row)
{
    return {addCall(row)};
}

QStringList FLogTable::makeUpdate(DBRow *oldRow, DBRow *row)
{
    const int columnCount = kols() ? kols()->count() : 0;
    bool changed = false;
    for (int i = 0; i < columnCount && !changed; ++i)
        changed = !sameText(oldRow, row, i);
    if (!changed)
        return {};
    auto differs = [&](const char *column) { return oldRow->text(column) != row->text(column); };
    QStringList out;
    // The new stream is added before the old one goes, so that a refused
    // add leaves the old stream in place.
    if (differs("StreamURL")) {
        out << addCall(row);
        out << ctrlCall(streamArgs(oldRow, 8));
    }
    for (const StreamOperation &op : streamOperations) {
        if (differs(op.column))
            out << ctrlCall(streamArgs(row, op.code)
                            << (op.wide ? int64Text(row, op.column) : int32Text(row, op.column)));
    }
    return out;
}

void FLogTable::takeRanStatements(DBRow *base, const DBRow *row, int ran)
{
    auto differs = [&](const char *column) { return base->text(column) != row->text(column); };
    // A URL whose add ran but whose old stream's removal did not is left
    // to be sent whole again: the old stream is still the one loaded.
    if (differs("StreamURL")) {
        if (ran < urlStatements)
            return;
        base->set("StreamURL", row->text("StreamURL"));
        ran -= urlStatements;
    }
    for (const StreamOperation &op : streamOperations) {
        if (ran <= 0)
            return;
        if (differs(op.column)) {
            base->set(op.column, row->text(op.column));
            --ran;
        }
    }
}
