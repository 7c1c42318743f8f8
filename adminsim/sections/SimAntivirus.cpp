/*
 * Simulates an antivirus engine whose settings, plug-in list and updates a console can read and
 * change. install() makes one State and hands it by shared pointer to the live "UpdateProgress"
 * column and to the procedures. AvirPluginUpdate() only marks an update as running; selects of the
 * column then carry it forward and end it. Names given to the procedures are checked against a
 * list built from the options and the current data version. Row updates go through the engine with
 * the state's mutex released.
 */
#include "SimAntivirus.h"

#include "SimEngine.h"
#include "SimTable.h"
#include "tinydb_defs.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <memory>

namespace {

using Plugins = SimAntivirusOptions::Plugins;
using Update = SimAntivirusOptions::Update;

struct Plugin
{
    QString name;
    QString description;
    QList<std::pair<QString, QString>> options; // in the order the server lists them
};

// The fake engine's state, shared by the procedures and the live column.
struct State
{
    // Guards the fields below once install() has shared the state. It is not recursive, so nothing
    // may call currentList() or read the live column while holding it.
    QMutex mutex;
    SimAntivirusOptions options;
    bool running = false;
    // Index into updateSteps() of the answer the next read gives; it matters only while running is
    // true.
    int step = 0;
    QString progress; // what "UpdateProgress" answers when no update runs
    int datVersion = 0;
};

// The answers of one update, one per select. The last entry ends the run, except for Stuck, whose
// single entry is repeated.
QStringList updateSteps(Update mode)
{
    switch (mode) {
    case Update::Download:
        return {QStringLiteral("S"), QStringLiteral("D 0"), QStringLiteral("D 50"), QStringLiteral("D 100"),
                QStringLiteral("E")};
    case Update::NoDownload:
        return {QStringLiteral("S"), QStringLiteral("E")};
    case Update::Fail:
        return {QStringLiteral("S"), QStringLiteral("F")};
    case Update::Stuck:
        return {QStringLiteral("D 100")};
    }
    return {};
}

// Data version first, engine version second: with 5100 the text ends in "(5100/6.0.4)".
QString engineDescription(int datVersion)
{
    return QStringLiteral("Integrated antivirus engine (%1/%2)").arg(datVersion).arg(SimAntivirus::engineVersion);
}

// Keeps the order AvirPluginList() shows: the engine, then the two plug-ins. None gives an empty
// list, so that any name passed to AvirPluginSet() is refused.
QList<Plugin> pluginList(Plugins plugins, int datVersion)
{
    QList<Plugin> list;
    if (plugins == Plugins::None)
        return list;
    if (plugins == Plugins::EngineAndPlugins)
        list.append({SimAntivirus::engineName, engineDescription(datVersion), {}});
    list.append({SimAntivirus::optionsPlugin,
                 QStringLiteral("ScanBox antivirus plug-in"),
                 {{QStringLiteral("ScanArchives"), QStringLiteral("1")},
                  {QStringLiteral("MaxArchiveDepth"), QStringLiteral("5")},
                  {QStringLiteral("Heuristics"), QStringLiteral("0")},
                  {QStringLiteral("QuarantineFolder"), QString()}}});
    list.append({SimAntivirus::plainPlugin, QStringLiteral("Vigil antivirus plug-in"), {}});
    return list;
}

// Ignores case and returns null for an unknown name. The pointer leads into the caller's list,
// which must stay alive and unchanged while it is used; the procedures keep theirs in a local
// constant.
const Plugin *findPlugin(const QList<Plugin> &list, const QString &name)
{
    for (const Plugin &p : list)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

SimResult statusRow(int result, const QString &status, const QString &message)
{
    SimResult r;
    r.columns = {{QStringLiteral("Result"), TinyDBInt, 0},
                 {QStringLiteral("Status"), TinyDBString, 0},
                 {QStringLiteral("Message"), TinyDBString, 0}};
    r.rows = {{qint64(result), status, message}};
    return r;
}

// The columns only the server writes.
const char *const serverColumns[] = {"McAfeeRunning", "PluginRunning", "UpdateLastCheck", "UpdateDatabaseTime",
                                     "UpdateProgress"};

// The live column keeps a reference to the engine, so the engine must outlive the table.
SimTable antivirTable(SimEngine &engine, const std::shared_ptr<State> &state)
{
    SimTable t = simSingleRow(QStringLiteral("Antivir"), {});
    for (const char *c : {"AvirEnabled", "UseMcAfee"})
        t.columns << simColumn(c, TinyDBInt);
    t.columns << simColumn("UsedPlugin", TinyDBString);
    for (const char *c : {"McAfeeRunning", "PluginRunning"})
        t.columns << simColumn(c, TinyDBInt);
    for (const char *c : {"AdminNotify", "AdminNotifyFiltered"})
        t.columns << simColumn(c, TinyDBString);
    for (const char *c : {"Bounce", "UpdateInterval", "UpdateLastCheck", "UpdateDatabaseTime", "CheckImpossibleMode"})
        t.columns << simColumn(c, TinyDBInt);

    SimColumnDef progress = simColumn("UpdateProgress", TinyDBString);
    // Answers the current step, then moves on. A Download answers S, D 0, D 50, D 100 and E on
    // five reads; the fifth also clears running, and later reads get the kept E.
    progress.liveValue = [&engine, state]() -> QVariant {
        bool finished = false;
        QString value;
        {
            QMutexLocker lock(&state->mutex);
            if (!state->running)
                return state->progress;
            const QStringList steps = updateSteps(state->options.update);
            value = steps.value(state->step);
            if (state->step + 1 >= steps.size()) {
                // The last letter stays; "D 100" of a stuck update never ends.
                if (state->options.update != Update::Stuck) {
                    state->running = false;
                    state->progress = value;
                    // Only a Download brings new data; NoDownload also ends with E but leaves the
                    // version and both times alone.
                    finished = state->options.update == Update::Download;
                    if (finished)
                        ++state->datVersion;
                }
            } else {
                ++state->step;
            }
        }
        // Done after the block above has released the mutex: an engine call that came back to this
        // column would otherwise wait for a lock its own thread holds.
        if (finished) {
            const QString now = QString::number(engine.now());
            engine.updateRows(QStringLiteral("Antivir"),
                              {{QStringLiteral("UpdateLastCheck"), now}, {QStringLiteral("UpdateDatabaseTime"), now}});
        }
        return value;
    };
    t.columns << progress;

    t.valueChecks << [](const SimTable::Change &change) {
        for (const char *c : serverColumns) {
            if (change.columns.contains(QLatin1StringView(c), Qt::CaseInsensitive))
                return SimTable::Verdict{TinyDBErrIllegal, QStringLiteral("running state and update times are the server's")};
        }
        return SimTable::Verdict{};
    };

    // Both times are set back from the engine's clock, in seconds: 7200 (two hours) for the check,
    // 259200 (three days) for the database.
    const qint64 now = engine.now();
    t.sampleRows = {{{QStringLiteral("AvirEnabled"), QStringLiteral("1")},
                     {QStringLiteral("UseMcAfee"), QStringLiteral("1")},
                     {QStringLiteral("UsedPlugin"), QString()},
                     {QStringLiteral("McAfeeRunning"), QStringLiteral("1")},
                     {QStringLiteral("PluginRunning"), QStringLiteral("0")},
                     {QStringLiteral("AdminNotify"), QStringLiteral("postmaster@example.com")},
                     {QStringLiteral("AdminNotifyFiltered"), QString()},
                     {QStringLiteral("Bounce"), QStringLiteral("1")},
                     {QStringLiteral("UpdateInterval"), QStringLiteral("4")},
                     {QStringLiteral("UpdateLastCheck"), QString::number(now - 2 * 3600)},
                     {QStringLiteral("UpdateDatabaseTime"), QString::number(now - 3 * 86400)},
                     {QStringLiteral("CheckImpossibleMode"), QStringLiteral("1")},
                     {QStringLiteral("UpdateProgress"), QString()}}};
    return t;
}

// Plugin and Name together identify a stored option. The sample row holds 8 for MaxArchiveDepth
// while the plug-in's own list says 5; AvirPluginConfig() reads that list and answers 5.
SimTable optionsTable()
{
    SimTable t;
    t.name = QStringLiteral("AntivirOptions");
    t.columns = {simColumn("Plugin", TinyDBString, true), simColumn("Name", TinyDBString, true),
                 simColumn("Value", TinyDBString)};
    t.sampleRows = {{{QStringLiteral("Plugin"), SimAntivirus::optionsPlugin},
                     {QStringLiteral("Name"), QStringLiteral("MaxArchiveDepth")},
                     {QStringLiteral("Value"), QStringLiteral("8")}}};
    return t;
}

// Returns a copy made under the mutex, so that callers can search it and call the engine without
// holding the lock.
QList<Plugin> currentList(const std::shared_ptr<State> &state)
{
    QMutexLocker lock(&state->mutex);
    return pluginList(state->options.plugins, state->datVersion);
}

SimProcedure listProcedure(const std::shared_ptr<State> &state)
{
    SimProcedure p;
    p.name = QStringLiteral("AvirPluginList");
    p.checkArguments = SimProcedure::noArguments;
    p.run = [state](const SimSession &, const QStringList &) {
        SimResult r;
        r.columns = {{QStringLiteral("Name"), TinyDBString, 1}, {QStringLiteral("Description"), TinyDBString, 0}};
        for (const Plugin &plugin : currentList(state))
            r.rows.append({plugin.name, plugin.description});
        return r;
    };
    return p;
}

SimProcedure configProcedure(const std::shared_ptr<State> &state)
{
    SimProcedure p;
    p.name = QStringLiteral("AvirPluginConfig");
    p.checkArguments = [](const QStringList &args) { return args.size() == 1; };
    p.run = [state](const SimSession &, const QStringList &args) {
        const QList<Plugin> list = currentList(state);
        // An unknown name is an error, while a known entry without options, such as avir_vigil,
        // answers the two columns and no rows.
        const Plugin *plugin = findPlugin(list, args.first());
        if (!plugin)
            return SimResult::error(TinyDBErrFunctionParams);
        SimResult r;
        r.columns = {{QStringLiteral("Name"), TinyDBString, 1}, {QStringLiteral("Value"), TinyDBString, 0}};
        for (const auto &[name, value] : plugin->options)
            r.rows.append({name, value});
        return r;
    };
    return p;
}

// The engine first, then one plug-in; every name must be listed.
SimProcedure setProcedure(SimEngine &engine, const std::shared_ptr<State> &state)
{
    // With no arguments the loop is skipped and both engine and plug-in are switched off, still
    // answered with AvirStarted. The row is written only after all names have passed, so a refused
    // name changes nothing.
    SimProcedure p;
    p.name = QStringLiteral("AvirPluginSet");
    p.writes = true;
    p.checkArguments = [](const QStringList &args) { return args.size() <= 2; };
    p.run = [&engine, state](const SimSession &, const QStringList &args) {
        const QList<Plugin> list = currentList(state);
        bool useEngine = false;
        QString plugin;
        for (qsizetype i = 0; i < args.size(); ++i) {
            const Plugin *known = findPlugin(list, args.at(i));
            if (!known)
                return statusRow(0, QStringLiteral("AvirErrLoad"), QStringLiteral("unknown plug-in"));
            const bool isEngine = known->name == SimAntivirus::engineName;
            // The engine counts only as the first argument: avir_mcafee, avir_scanbox passes, the
            // reverse order fails at index 1, and two plug-ins fail because plugin is already
            // filled.
            if (isEngine && i == 0 && !useEngine) {
                useEngine = true;
            } else if (!isEngine && plugin.isEmpty()) {
                plugin = known->name;
            } else {
                return statusRow(0, QStringLiteral("AvirErrLoad"), QStringLiteral("unknown plug-in"));
            }
        }
        const QString one = QStringLiteral("1");
        const QString zero = QStringLiteral("0");
        if (!engine.updateRows(QStringLiteral("Antivir"), {{QStringLiteral("UseMcAfee"), useEngine ? one : zero},
                                                           {QStringLiteral("UsedPlugin"), plugin},
                                                           {QStringLiteral("McAfeeRunning"), useEngine ? one : zero},
                                                           {QStringLiteral("PluginRunning"), plugin.isEmpty() ? zero : one}}))
            return SimResult::error(TinyDBErrIllegal);
        return statusRow(1, QStringLiteral("AvirStarted"), QString());
    };
    return p;
}

SimProcedure updateProcedure(const std::shared_ptr<State> &state)
{
    SimProcedure p;
    p.name = QStringLiteral("AvirPluginUpdate");
    p.writes = true;
    p.checkArguments = SimProcedure::noArguments;
    p.run = [state](const SimSession &, const QStringList &) {
        QMutexLocker lock(&state->mutex);
        // A second start leaves the running update's step alone. After a stuck update each start
        // is refused until the area is configured again.
        if (state->running)
            return statusRow(0, QStringLiteral("AvirUpdate"), QString());
        state->running = true;
        state->step = 0;
        return statusRow(1, QString(), QString());
    };
    return p;
}

// Each call makes a new State, so what is registered here shares one version and one run, apart
// from those of an earlier call.
void install(SimEngine &engine, const SimAntivirusOptions &options)
{
    auto state = std::make_shared<State>();
    state->options = options;
    state->datVersion = SimAntivirus::datVersion.toInt();
    engine.declareTable(antivirTable(engine, state));
    engine.declareTable(optionsTable());
    engine.addProcedure(listProcedure(state));
    engine.addProcedure(configProcedure(state));
    engine.addProcedure(setProcedure(engine, state));
    engine.addProcedure(updateProcedure(state));
}

} // namespace

void installAntivirus(SimEngine &engine)
{
    install(engine, SimAntivirusOptions());
}

// Sets the declaring area itself, which installAntivirus() leaves to its caller, and puts the
// former one back for whatever is declared next.
void configureAntivirus(SimEngine &engine, const SimAntivirusOptions &options)
{
    const QString before = engine.declaringArea();
    engine.setDeclaringArea(QStringLiteral("Antivirus"));
    install(engine, options);
    engine.setDeclaringArea(before);
}
