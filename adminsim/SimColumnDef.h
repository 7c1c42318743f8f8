#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// One column of a catalogue table: its name as the console spells it, its
// value type code, whether it belongs to the key, and the value an insert
// gives it when the statement leaves it out.
struct SimColumnDef
{
    QString name;
    int type = 1;
    bool key = false;
    QString defaultValue;                 // as a literal text; empty = no value
    std::function<QVariant()> liveValue;  // when set, selects answer this instead of the stored value
};
