/*
 * Declares the attachment filter's two tables with their sample rows; no code here applies the
 * rules to a message, so they are only data for the engine to store and answer.
 */
#include "SimAttachmentFilter.h"

#include "SimEngine.h"
#include "tinydb_defs.h"

namespace {

// Sample cells are text, so the numbers are converted here; pattern and description are read as
// Latin-1.
SimTable::Row rule(int type, const char *pattern, int action, int enabled, int order,
                   const char *description)
{
    return {{QStringLiteral("Type"), QString::number(type)},
            {QStringLiteral("Pattern"), QLatin1StringView(pattern)},
            {QStringLiteral("Action"), QString::number(action)},
            {QStringLiteral("Enabled"), QString::number(enabled)},
            {QStringLiteral("Order"), QString::number(order)},
            {QStringLiteral("Description"), QLatin1StringView(description)}};
}

// A rule is told apart by what it matches, its pattern and its action.
SimTable rulesTable()
{
    SimTable t;
    t.name = QStringLiteral("AttachFilter");
    t.columns = {simColumn("Type", TinyDBInt, true),    simColumn("Pattern", TinyDBString, true),
                 simColumn("Action", TinyDBInt, true),  simColumn("Enabled", TinyDBInt),
                 simColumn("Order", TinyDBInt),         simColumn("Description", TinyDBString)};
    // Both values of Action and Enabled occur: "*.com" is the one disabled rule and "*.doc" the
    // one with Action 0. Order rises in steps of 10.
    t.sampleRows = {
        rule(0, "*.exe", 1, 1, 10, "Programs"),
        rule(0, "*.vbs", 1, 1, 20, "Visual Basic scripts"),
        rule(0, "*.com", 1, 0, 30, "DOS programs"),
        rule(1, "application/*", 1, 1, 40, "Application data"),
        rule(0, "*.doc", 0, 1, 50, "Documents"),
    };
    return t;
}

// Each column has a sample value; AdminNotifyFiltered is present but empty.
SimTable filterOptionsTable()
{
    return simSingleRow(QStringLiteral("AttachFilterAction"),
                        {simColumn("FilterEnabled", TinyDBInt), simColumn("SenderNotify", TinyDBInt),
                         simColumn("AdminNotify", TinyDBString), simColumn("AdminNotifyFiltered", TinyDBString)},
                        {{QStringLiteral("FilterEnabled"), QStringLiteral("1")},
                         {QStringLiteral("SenderNotify"), QStringLiteral("1")},
                         {QStringLiteral("AdminNotify"), QStringLiteral("admin@example.com")},
                         {QStringLiteral("AdminNotifyFiltered"), QString()}});
}

} // namespace

// The two tables do not refer to each other, so their order here does not matter to this code.
void installAttachmentFilter(SimEngine &engine)
{
    engine.declareTable(rulesTable());
    engine.declareTable(filterOptionsTable());
}
