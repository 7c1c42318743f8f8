#include "SimBuiltins.h"

#include "SimCodes.h"
#include "SimEngine.h"

#include <QFile>
#include <QSysInfo>

#include <unistd.h>

namespace {

SimColumn column(const char *name, int type, const std::function<QVariant()> &live = {})
{
    SimColumn c;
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
    r.affected = rows.size();
    return r;
}

QString readOsRelease(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.startsWith(QLatin1StringView("PRETTY_NAME=")))
            continue;
        QString value = line.mid(12);
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        value.replace(QLatin1StringView("\\\""), QLatin1StringView("\""));
        return value;
    }
    return QString();
}

qint64 memoryMegabytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return qint64(pages) * pageSize / (1024 * 1024);
}

} // namespace

QString SimBuiltins::osDescription()
{
    QString text = readOsRelease(QStringLiteral("/etc/os-release"));
    if (text.isEmpty())
        text = readOsRelease(QStringLiteral("/usr/lib/os-release"));
    if (text.isEmpty())
        text = QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion();
    return text;
}

QStringList SimBuiltins::logNames()
{
    return {QStringLiteral("Server"), QStringLiteral("Sessions"), QStringLiteral("Statements")};
}

void SimBuiltins::install(SimEngine &engine)
{
    const qint64 started = engine.startTime().toSecsSinceEpoch();
    const QString os = osDescription();

    SimTable info;
    info.name = QStringLiteral("Info");
    info.columns = {
        column("ProductName", SimType::String),
        column("Version", SimType::String),
        column("Copyright", SimType::String),
        column("ProductHomepage", SimType::String),
        column("OsCode", SimType::Int),
        column("OsDescription", SimType::String, [os] { return QVariant(os); }),
        column("Memory", SimType::Int, [] { return QVariant(memoryMegabytes()); }),
        column("StartTime", SimType::Int, [started] { return QVariant(started); }),
        column("CurrentTime", SimType::Int,
               [] { return QVariant(QDateTime::currentSecsSinceEpoch()); }),
        column("dummy", SimType::Int),
    };
    info.initialRows = {{
        {QStringLiteral("ProductName"), QStringLiteral("Vardo Postbay")},
        {QStringLiteral("Version"), QStringLiteral("6.1.0")},
        {QStringLiteral("Copyright"), QStringLiteral("Copyright (C) 2026 the Vardo developers")},
        {QStringLiteral("ProductHomepage"), QStringLiteral("https://www.example.com/")},
        {QStringLiteral("OsCode"), QStringLiteral("1")},
        {QStringLiteral("dummy"), QStringLiteral("0")},
    }};
    engine.addTable(info);

    SimProcedure logList;
    logList.name = QStringLiteral("LogList");
    logList.checkArguments = SimProcedure::noArguments;
    logList.run = [](const SimSession &, const QStringList &) {
        QList<QVariantList> rows;
        for (const QString &name : logNames())
            rows.append({name});
        return table({{QStringLiteral("Name"), SimType::String, 0}}, rows);
    };
    engine.addProcedure(logList);

    SimProcedure alerts;
    alerts.name = QStringLiteral("GetAlerts");
    alerts.checkArguments = SimProcedure::noArguments;
    alerts.run = [&engine](const SimSession &, const QStringList &) {
        QList<QVariantList> rows;
        for (const SimEngine::Alert &a : engine.alerts())
            rows.append({a.name, qint64(a.type), a.currentValue, a.criticalValue});
        return table({{QStringLiteral("AlertName"), SimType::String, 0},
                      {QStringLiteral("AlertType"), SimType::Int, 0},
                      {QStringLiteral("CurrentValue"), SimType::String, 0},
                      {QStringLiteral("CriticalValue"), SimType::String, 0}},
                     rows);
    };
    engine.addProcedure(alerts);

    SimProcedure update;
    update.name = QStringLiteral("UpdateInfo");
    update.checkArguments = SimProcedure::noArguments;
    update.run = [&engine](const SimSession &, const QStringList &) {
        const SimEngine::UpdateInfo u = engine.updateInfo();
        return table({{QStringLiteral("Result"), SimType::Int, 0},
                      {QStringLiteral("Description"), SimType::String, 0},
                      {QStringLiteral("DownloadUrl"), SimType::String, 0},
                      {QStringLiteral("InfoUrl"), SimType::String, 0},
                      {QStringLiteral("PackageCode"), SimType::String, 0}},
                     {{qint64(u.result), u.description, u.downloadUrl, u.infoUrl, u.packageCode}});
    };
    engine.addProcedure(update);
}
