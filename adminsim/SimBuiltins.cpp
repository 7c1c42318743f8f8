/*
 * Builds a table of facts about the server and its host, plus several server functions without
 * arguments, and registers them with the engine. Figures that can change are not stored: lambdas
 * compute them or fetch them from the engine when they run, while the host description and the
 * start time are read once in install(). The helpers at the top query the host or shape a list of
 * rows into a result. Lambdas that hold the engine by reference need it to outlive them.
 */
#include "SimBuiltins.h"

#include "tinydb_defs.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QSysInfo>

#include <unistd.h>

#include <algorithm>

namespace {

// Without a callable, liveValue stays empty and the column answers its stored value, so its
// content has to come from the table's rows. The key mark keeps its default of false.
SimColumnDef column(const char *name, int type, const std::function<QVariant()> &live = {})
{
    SimColumnDef c;
    c.name = QLatin1StringView(name);
    c.type = type;
    c.liveValue = live;
    return c;
}

SimResult table(const QList<SimResult::Column> &columns, const QList<QVariantList> &rows)
{
    SimResult r;
    r.columns = columns;
    r.rows = rows;
    // Taken from the rows themselves, so the count cannot disagree with them; an empty list gives
    // 0.
    r.affected = rows.size();
    return r;
}

// Returns the value of the first PRETTY_NAME line. A file that cannot be opened and a file without
// such a line both give an empty string, which makes osDescription() try its next source.
QString readOsRelease(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.startsWith(QLatin1StringView("PRETTY_NAME=")))
            continue;
        // 12 is the length of "PRETTY_NAME=", so the value starts right after the equals sign.
        QString value = line.mid(12);
        // Quotes are removed only as a matching pair; the size test keeps a lone quote character
        // from counting as both ends.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        // Only escaped double quotes are undone; other backslash sequences stay as they are in the
        // file.
        value.replace(QLatin1StringView("\\\""), QLatin1StringView("\""));
        return value;
    }
    return QString();
}

qint64 memoryMegabytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf answers -1 for a value it cannot determine; the result is then 0 instead of a
    // negative size.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // The cast comes before the multiplication so that the product is formed in 64 bits even where
    // long has 32. For example, 4194304 pages of 4096 bytes give 16384.
    return qint64(pages) * pageSize / (1024 * 1024);
}

// The volume that holds the database: total and occupied bytes, and the
// occupied share in whole per cent (all 0 when the volume cannot be read).
struct StorageFigures
{
    qint64 total = 0;
    qint64 occupied = 0;
    qint64 percent = 0;
};

StorageFigures storageOf(const QString &databasePath)
{
    StorageFigures f;
    // absolutePath() drops the file name, so the volume is looked up by the folder and the
    // database file itself need not exist. An empty path stands for the current directory.
    const QString folder = databasePath.isEmpty() ? QDir::currentPath() : QFileInfo(databasePath).absolutePath();
    const QStorageInfo storage(folder);
    if (!storage.isValid() || storage.bytesTotal() <= 0)
        return f;
    f.total = storage.bytesTotal();
    // Held at 0 or above, in case the volume reports more free bytes than its total.
    f.occupied = std::max<qint64>(f.total - storage.bytesFree(), 0);
    f.percent = SimBuiltins::storagePercent(f.occupied, f.total);
    return f;
}

// The host's offset from UTC at that moment, as "+hhmm" or "-hhmm".
QString timeZoneText(const QDateTime &at)
{
    // The offset is in seconds and is the one valid at the given moment, so it follows daylight
    // saving time.
    const int offset = at.toLocalTime().offsetFromUtc();
    // The sign is written separately because the hours alone could lose it: an offset of -1800
    // seconds has 0 hours and must read "-0030". With -12600 seconds this gives 210 minutes, hence
    // "-0330".
    const int minutes = qAbs(offset) / 60;
    return QStringLiteral("%1%2%3")
        .arg(QLatin1Char(offset < 0 ? '-' : '+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// Tries /etc first, then /usr/lib, and falls back to the kernel's type and version when neither
// file gives a name.
QString SimBuiltins::osDescription()
{
    QString text = readOsRelease(QStringLiteral("/etc/os-release"));
    if (text.isEmpty())
        text = readOsRelease(QStringLiteral("/usr/lib/os-release"));
    if (text.isEmpty())
        text = QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion();
    return text;
}

// Works in integers throughout, so large byte counts lose no precision. 2 of 3 gives 200 / 3 = 66
// with rest 2, and 4 > 3 rounds up to 67. 1 of 8 gives 12 with rest 4, and since 8 > 8 is false it
// stays 12.
qint64 SimBuiltins::storagePercent(qint64 occupied, qint64 total)
{
    if (total <= 0 || occupied < 0)
        return 0;
    // In 128 bits: occupied * 100 fits for every 64-bit count.
    const __int128 scaled = static_cast<__int128>(occupied) * 100;
    const __int128 rest = scaled % total;
    // The fraction rest / total above one half rounds up.
    return static_cast<qint64>(scaled / total + (rest * 2 > total ? 1 : 0));
}

QStringList SimBuiltins::logNames()
{
    return {QStringLiteral("debug"), QStringLiteral("error"), QStringLiteral("mail")};
}

QStringList SimBuiltins::sampleCapabilities()
{
    return {QStringLiteral("FAX-SERVER")};
}

QList<SimEngine::ClusterMember> SimBuiltins::sampleClusterMembers()
{
    // Roles 1 client, 2 controller; priorities 0 high, 1 medium, 2 low.
    return {{QStringLiteral("192.0.2.10"), 2, 0, 42},
            {QStringLiteral("192.0.2.11"), 1, 1, 17},
            {QStringLiteral("192.0.2.12"), 1, 2, 3}};
}

// The members are fetched from the engine on each call, so a change to them shows in the next
// answer without registering the function again.
SimProcedure SimBuiltins::clusterStatusProcedure(SimEngine &engine)
{
    SimProcedure status;
    status.name = QStringLiteral("ShowClusterStatus");
    status.checkArguments = SimProcedure::noArguments;
    status.run = [&engine](const SimSession &, const QStringList &) {
        QList<QVariantList> rows;
        for (const SimEngine::ClusterMember &m : engine.clusterMembers())
            rows.append({m.address, qint64(m.role), qint64(m.priority), qint64(m.openedFolders)});
        return table({{QStringLiteral("Address"), TinyDBString, 0},
                      {QStringLiteral("Role"), TinyDBInt, 0},
                      {QStringLiteral("Priority"), TinyDBInt, 0},
                      {QStringLiteral("OpenedFolders"), TinyDBInt, 0}},
                     rows);
    };
    return status;
}

void SimBuiltins::install(SimEngine &engine)
{
    // Both values are captured by copy below, so they stay as they were at installation, unlike
    // the columns that ask the engine.
    const qint64 started = engine.startTime().toSecsSinceEpoch();
    const QString os = osDescription();

    SimTable info;
    info.name = QStringLiteral("Info");
    // Each column without a lambda has its value in initialRows below, under the same name. A new
    // plain column needs an entry there too.
    info.columns = {
        column("ProductName", TinyDBString),
        column("Version", TinyDBString),
        column("Copyright", TinyDBString),
        column("ProductHomepage", TinyDBString),
        column("OsCode", TinyDBInt),
        column("OsDescription", TinyDBString, [os] { return QVariant(os); }),
        column("Memory", TinyDBInt, [] { return QVariant(memoryMegabytes()); }),
        column("StartTime", TinyDBInt, [started] { return QVariant(started); }),
        column("CurrentTime", TinyDBInt, [&engine] { return QVariant(engine.now()); }),
        column("TimeZone", TinyDBString, [&engine] { return QVariant(timeZoneText(engine.currentTime())); }),
        column("dummy", TinyDBInt),
        column("RASinstalled", TinyDBInt),
        column("StorageTotal", TinyDBInt64,
               [&engine] { return QVariant(storageOf(engine.databasePath()).total); }),
        column("StorageOccupied", TinyDBInt64,
               [&engine] { return QVariant(storageOf(engine.databasePath()).occupied); }),
        column("StoragePercent", TinyDBInt,
               [&engine] { return QVariant(storageOf(engine.databasePath()).percent); }),
    };
    info.initialRows = {{
        {QStringLiteral("ProductName"), QStringLiteral("Vardo Postbay")},
        {QStringLiteral("Version"), QStringLiteral("6.1.1")},
        {QStringLiteral("Copyright"), QStringLiteral("Copyright (C) 2026 the Vardo developers")},
        {QStringLiteral("ProductHomepage"), QStringLiteral("https://www.example.com/")},
        // The code of the server's operating-system family: a server of the
        // family with a cluster (131072) shows every section.
        {QStringLiteral("OsCode"), QStringLiteral("131072")},
        {QStringLiteral("dummy"), QStringLiteral("0")},
        {QStringLiteral("RASinstalled"), QStringLiteral("0")},
    }};
    info.refreshOnOpen = true;
    engine.addTable(info);

    SimProcedure alerts;
    alerts.name = QStringLiteral("GetAlerts");
    alerts.checkArguments = SimProcedure::noArguments;
    alerts.run = [&engine](const SimSession &, const QStringList &) {
        QList<QVariantList> rows;
        for (const SimEngine::Alert &a : engine.alerts())
            rows.append({a.name, qint64(a.type), a.currentValue, a.criticalValue});
        return table({{QStringLiteral("AlertName"), TinyDBString, 0},
                      {QStringLiteral("AlertType"), TinyDBInt, 0},
                      {QStringLiteral("CurrentValue"), TinyDBString, 0},
                      {QStringLiteral("CriticalValue"), TinyDBString, 0}},
                     rows);
    };
    engine.addProcedure(alerts);

    SimProcedure update;
    update.name = QStringLiteral("UpdateInfo");
    update.checkArguments = SimProcedure::noArguments;
    update.run = [&engine](const SimSession &, const QStringList &) {
        // One copy supplies all five cells, so they describe the same state. The answer has
        // exactly one row.
        const SimEngine::UpdateInfo u = engine.updateInfo();
        return table({{QStringLiteral("Result"), TinyDBInt, 0},
                      {QStringLiteral("Description"), TinyDBString, 0},
                      {QStringLiteral("DownloadUrl"), TinyDBString, 0},
                      {QStringLiteral("InfoUrl"), TinyDBString, 0},
                      {QStringLiteral("PackageCode"), TinyDBString, 0}},
                     {{qint64(u.result), u.description, u.downloadUrl, u.infoUrl, u.packageCode}});
    };
    engine.addProcedure(update);

    SimProcedure capabilities;
    capabilities.name = QStringLiteral("GetCapabilities");
    capabilities.checkArguments = SimProcedure::noArguments;
    capabilities.run = [&engine](const SimSession &, const QStringList &) {
        QList<QVariantList> rows;
        for (const QString &name : engine.capabilities())
            rows.append({name});
        return table({{QStringLiteral("Capability"), TinyDBString, 0}}, rows);
    };
    engine.addProcedure(capabilities);

    engine.addProcedure(clusterStatusProcedure(engine));

    // The languages the server writes reports and list messages in; zh is
    // one the console has no name for.
    SimProcedure languages;
    languages.name = QStringLiteral("GetReportLanguages");
    languages.checkArguments = SimProcedure::noArguments;
    // Captures nothing, because the list is fixed and does not depend on the engine.
    languages.run = [](const SimSession &, const QStringList &) {
        QList<QVariantList> rows;
        for (const char *code : {"en", "de", "cs", "zh"})
            rows.append({QString::fromLatin1(code)});
        return table({{QStringLiteral("Language"), TinyDBString, 0}}, rows);
    };
    engine.addProcedure(languages);
}
