/*
 * Declares the Scheduler table and gives it two sample actions, built by a helper that passes each
 * cell as text, integers included, under the name of the column it fills.
 */
#include "SimScheduling.h"

#include "SimEngine.h"
#include "tinydb_defs.h"

namespace {

SimTable::Row action(const char *type, const char *time, const char *range, const char *enabled, const char *desc,
                     const char *dial, const char *actions, const char *id)
{
    return {{QStringLiteral("TimeType"), QLatin1StringView(type)}, {QStringLiteral("Time"), QLatin1StringView(time)},
            {QStringLiteral("TimeInt"), QLatin1StringView(range)}, {QStringLiteral("Enabled"), QLatin1StringView(enabled)},
            {QStringLiteral("Desc"), QLatin1StringView(desc)},     {QStringLiteral("AllowDial"), QLatin1StringView(dial)},
            {QStringLiteral("Action"), QLatin1StringView(actions)}, {QStringLiteral("ActionId"), QLatin1StringView(id)}};
}

} // namespace

void installScheduling(SimEngine &engine)
{
    SimTable t;
    t.name = QStringLiteral("Scheduler");
    // The three columns marked true form the key, so two actions may share a Time as long as their
    // type or range differs. Under TimeType 0 the Time is an interval in minutes (30); under 1 it
    // is minutes after midnight, so 360 / 60 gives 06:00.
    t.columns = {simColumn("TimeType", TinyDBInt, true), simColumn("Time", TinyDBInt, true),
                 simColumn("TimeInt", TinyDBString, true), simColumn("Enabled", TinyDBInt),
                 simColumn("Desc", TinyDBString),          simColumn("AllowDial", TinyDBInt),
                 simColumn("Action", TinyDBInt),           simColumn("ActionId", TinyDBInt)};
    // Every 30 minutes the queue goes out; at 06:00, within the night range,
    // the POP3 mailboxes are collected and ETRN is sent.
    t.sampleRows = {action("0", "30", "", "1", "Send the queue", "0", "1", "1"),
                    action("1", "360", "Night", "1", "Morning download", "1", "6", "2")};
    engine.declareTable(t);
}
