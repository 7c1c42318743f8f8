#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// One column of a catalogue table: its name as the console spells it, its
// value type code, whether it belongs to the key, and the value an insert
// gives it when the statement leaves it out.
//
// Marks: a server-only column is never read or set by the console (a
// statement that names it, in its list, its assignments or its condition,
// is illegal; "select *" leaves it out). A read-only column is read by the
// console but never set by it (an insert or update that sets it is
// illegal). Neither mark limits the fixture's direct writes or sample rows.
struct SimColumnDef
{
    QString name;
    int type = 1;
    bool key = false;
    QString defaultValue;                 // as a literal text; empty = no value
    std::function<QVariant()> liveValue;  // when set, selects answer this instead of the stored value
    bool serverOnly = false;
    bool readOnly = false;
};

// A plain column: the form every area's table declarations use.
inline SimColumnDef simColumn(const char *name, int type, bool key = false)
{
    SimColumnDef c;
    c.name = QLatin1StringView(name);
    c.type = type;
    c.key = key;
    return c;
}
