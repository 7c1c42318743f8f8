#include "SimLogs.h"

#include "SimBuiltins.h"
#include "SimEngine.h"
#include "tinydb_defs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QVector>

#include <memory>

namespace {

constexpr qint64 MaxLinesPerCall = 100000;

// The in-memory index of one log file: where each kept line starts, how
// many bytes were indexed, and the log's generation. Held per file path,
// for as long as the process runs.
struct LogIndex
{
    QMutex mutex;
    QVector<qint64> starts; // of each complete line
    qint64 indexed = 0;     // bytes looked at
    qint64 generation = 0;
};

QMutex indexesMutex;
QHash<QString, std::shared_ptr<LogIndex>> indexes;

std::shared_ptr<LogIndex> indexFor(const QString &path)
{
    QMutexLocker lock(&indexesMutex);
    std::shared_ptr<LogIndex> &entry = indexes[path];
    if (!entry)
        entry = std::make_shared<LogIndex>();
    return entry;
}

// Brings the index up to the file's bytes (caller holds the index's mutex).
void refresh(LogIndex &index, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        index.starts.clear();
        index.indexed = 0;
        return;
    }
    const qint64 size = file.size();
    if (size < index.indexed) {
        index.starts.clear();
        index.indexed = 0;
    }
    if (size == index.indexed)
        return;
    // Only complete lines count: `indexed` is where the line after the
    // last complete one starts.
    qint64 lineStart = index.indexed;
    file.seek(index.indexed);
    qint64 position = index.indexed;
    constexpr qint64 chunk = 1 << 20;
    while (position < size) {
        const QByteArray bytes = file.read(std::min(chunk, size - position));
        if (bytes.isEmpty())
            break;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes.at(i) == '\n') {
                index.starts.append(lineStart);
                lineStart = position + i + 1;
            }
        }
        position += bytes.size();
    }
    // Bytes after the last line feed are left for the next look.
    index.indexed = lineStart;
}

bool ensureFolder(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner);
    return true;
}

QByteArray cleanLine(QByteArray line)
{
    line.replace('\0', ' ');
    line.replace('\n', ' ');
    return line;
}

bool toNumber(const QString &text, qint64 *value)
{
    bool ok = false;
    *value = text.trimmed().toLongLong(&ok);
    return ok;
}

SimResult table(const QList<SimResult::Column> &columns, const QList<QVariantList> &rows)
{
    SimResult r;
    r.columns = columns;
    r.rows = rows;
    r.affected = rows.size();
    return r;
}

// Tells every registered full session that the log has `count` lines.
void notify(SimEngine &engine, const SimLogs::Info &info)
{
    engine.notifyUpdate(qint8(info.id), quint32(info.offset), quint32(info.count));
}

} // namespace

QString SimLogs::folder(const SimEngine &engine)
{
    const QString database = engine.databasePath();
    if (database.isEmpty())
        return QString();
    return QFileInfo(database).absolutePath() + QStringLiteral("/logs");
}

QString SimLogs::filePath(const SimEngine &engine, const QString &name)
{
    const QString dir = folder(engine);
    if (dir.isEmpty())
        return QString();
    const QByteArray encoded = name.toUtf8().toPercentEncoding(QByteArray("._-"), QByteArray("~"));
    return dir + u'/' + QString::fromLatin1(encoded) + QStringLiteral(".log");
}

std::optional<SimLogs::Info> SimLogs::info(const SimEngine &engine, const QString &name)
{
    const int position = int(engine.logNames().indexOf(name));
    if (position < 0)
        return std::nullopt;
    Info result;
    result.id = position + 1;
    const QString path = filePath(engine, name);
    if (path.isEmpty())
        return result;
    const std::shared_ptr<LogIndex> index = indexFor(path);
    QMutexLocker lock(&index->mutex);
    refresh(*index, path);
    result.count = index->starts.size();
    result.offset = index->generation;
    return result;
}

QList<QByteArray> SimLogs::lines(const SimEngine &engine, const QString &name, qint64 first,
                                 qint64 count)
{
    QList<QByteArray> out;
    if (first < 0 || count <= 0 || !info(engine, name))
        return out;
    const QString path = filePath(engine, name);
    const std::shared_ptr<LogIndex> index = indexFor(path);
    QMutexLocker lock(&index->mutex);
    refresh(*index, path);
    const qint64 total = index->starts.size();
    if (first >= total)
        return out;
    const qint64 last = std::min(total, first + count) - 1;
    const qint64 begin = index->starts.at(first);
    const qint64 end = last + 1 < total ? index->starts.at(last + 1) : index->indexed;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(begin))
        return out;
    const QByteArray bytes = file.read(end - begin);
    out.reserve(last - first + 1);
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', from);
        if (lf < 0)
            break;
        out.append(bytes.mid(from, lf - from));
        from = lf + 1;
    }
    return out;
}

bool SimLogs::append(SimEngine &engine, const QString &name, const QList<QByteArray> &lines)
{
    if (!info(engine, name))
        return false;
    const QString path = filePath(engine, name);
    if (path.isEmpty() || !ensureFolder(folder(engine)))
        return false;
    Info after;
    {
        const std::shared_ptr<LogIndex> index = indexFor(path);
        QMutexLocker lock(&index->mutex);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QByteArray bytes;
        for (const QByteArray &line : lines)
            bytes += cleanLine(line) + '\n';
        if (file.write(bytes) != bytes.size())
            return false;
        file.close();
        refresh(*index, path);
        after.count = index->starts.size();
        after.offset = index->generation;
    }
    after.id = int(engine.logNames().indexOf(name)) + 1;
    if (!lines.isEmpty())
        notify(engine, after);
    return true;
}

bool SimLogs::rotate(SimEngine &engine, const QString &name, qint64 keep)
{
    if (!info(engine, name))
        return false;
    const QList<QByteArray> kept = [&] {
        const std::optional<Info> now = info(engine, name);
        const qint64 from = std::max<qint64>(0, now->count - std::max<qint64>(0, keep));
        return lines(engine, name, from, now->count - from);
    }();
    const QString path = filePath(engine, name);
    Info after;
    {
        const std::shared_ptr<LogIndex> index = indexFor(path);
        QMutexLocker lock(&index->mutex);
        if (!ensureFolder(folder(engine)))
            return false;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QByteArray bytes;
        for (const QByteArray &line : kept)
            bytes += line + '\n';
        file.write(bytes);
        file.close();
        index->starts.clear();
        index->indexed = 0;
        ++index->generation;
        refresh(*index, path);
        after.count = index->starts.size();
        after.offset = index->generation;
    }
    after.id = int(engine.logNames().indexOf(name)) + 1;
    notify(engine, after);
    return true;
}

bool SimLogs::clear(SimEngine &engine, const QString &name)
{
    if (!info(engine, name))
        return false;
    const QString path = filePath(engine, name);
    Info after;
    {
        const std::shared_ptr<LogIndex> index = indexFor(path);
        QMutexLocker lock(&index->mutex);
        if (QFile::exists(path)) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return false;
        }
        index->starts.clear();
        index->indexed = 0;
        after.offset = index->generation;
    }
    after.id = int(engine.logNames().indexOf(name)) + 1;
    notify(engine, after);
    return true;
}

SimResult SimLogs::logList(const SimEngine &engine, const QStringList &args)
{
    if (args.isEmpty()) {
        QList<QVariantList> rows;
        for (const QString &name : engine.logNames())
            rows.append({name});
        return table({{QStringLiteral("Name"), TinyDBString, 0}}, rows);
    }
    QList<QVariantList> rows;
    if (const std::optional<Info> i = info(engine, args.first()))
        rows.append({i->count, i->offset, qint64(i->id)});
    return table({{QStringLiteral("Count"), TinyDBInt, 0},
                  {QStringLiteral("Offset"), TinyDBInt, 0},
                  {QStringLiteral("ID"), TinyDBInt, 0}},
                 rows);
}

SimResult SimLogs::logData(const SimEngine &engine, const QStringList &args)
{
    qint64 first = 0;
    qint64 count = 0;
    if (args.size() != 3 || !toNumber(args.at(1), &first) || !toNumber(args.at(2), &count)
        || first < 0 || count < 1 || count > MaxLinesPerCall)
        return SimResult::error(TinyDBErrFunctionParams);
    QList<QVariantList> rows;
    const QList<QByteArray> found = lines(engine, args.at(0), first, count);
    rows.reserve(found.size());
    qint64 n = first;
    for (const QByteArray &line : found)
        rows.append({n++, line});
    return table({{QStringLiteral("Row"), TinyDBInt, 0}, {QStringLiteral("line"), TinyDBString, 0}},
                 rows);
}

SimTable SimLogs::highlightingTable()
{
    SimTable rules;
    rules.name = QStringLiteral("LogHighlighting");
    rules.columns = {simColumn("Id", TinyDBString, true),
                     simColumn("Enabled", TinyDBInt),
                     simColumn("Order", TinyDBInt),
                     simColumn("Description", TinyDBString),
                     simColumn("Condition", TinyDBString),
                     simColumn("IsRegularExpression", TinyDBInt),
                     simColumn("Color", TinyDBString)};
    auto rule = [](const char *id, const char *enabled, const char *order, const char *description,
                   const char *condition, const char *regExp, const char *colour) {
        return SimTable::Row{{QStringLiteral("Id"), QLatin1StringView(id)},
                             {QStringLiteral("Enabled"), QLatin1StringView(enabled)},
                             {QStringLiteral("Order"), QLatin1StringView(order)},
                             {QStringLiteral("Description"), QLatin1StringView(description)},
                             {QStringLiteral("Condition"), QLatin1StringView(condition)},
                             {QStringLiteral("IsRegularExpression"), QLatin1StringView(regExp)},
                             {QStringLiteral("Color"), QLatin1StringView(colour)}};
    };
    rules.sampleRows = {
        rule("{3f1c8a52-6d0e-4b7a-9c21-5e8f0a1b2c01}", "1", "1", "Errors", "ERROR", "0", "#ffcccc"),
        rule("{3f1c8a52-6d0e-4b7a-9c21-5e8f0a1b2c02}", "1", "2", "Warnings", "WARNING", "0", "#ffffcc"),
        rule("{3f1c8a52-6d0e-4b7a-9c21-5e8f0a1b2c03}", "1", "3", "Refused connections",
             "refused|rejected", "1", "#ccddff"),
        rule("{3f1c8a52-6d0e-4b7a-9c21-5e8f0a1b2c04}", "0", "4", "Deliveries (off)", "delivered", "0",
             "#ccffcc"),
    };
    return rules;
}

QStringList SimLogs::sampleLogNames()
{
    return {QStringLiteral("debug"),   QStringLiteral("error"), QStringLiteral("security"),
            QStringLiteral("warning"), QStringLiteral("mail"),  QStringLiteral("config"),
            QStringLiteral("spam")};
}

QList<QByteArray> SimLogs::sampleLines(const QString &log, int count)
{
    // A small deterministic generator: the same lines on every fill.
    quint32 state = 0x2545f491u;
    for (QChar c : log)
        state = state * 31u + c.unicode();
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    static const char *const users[] = {"anna@example.com", "boris@example.com", "carla@example.org",
                                        "dmitri@example.org", "eve@example.net"};
    static const char *const hosts[] = {"192.0.2.17", "198.51.100.4", "203.0.113.80", "192.0.2.33"};
    QList<QByteArray> out;
    out.reserve(count);
    const qint64 start = 1767225600; // 2026-01-01 00:00:00 UTC
    for (int i = 0; i < count; ++i) {
        const quint32 r = next();
        const QByteArray stamp = QDateTime::fromSecsSinceEpoch(start + i * 37, Qt::UTC)
                                     .toString(QStringLiteral("[dd/MMM/yyyy hh:mm:ss]"))
                                     .toLatin1();
        const char *user = users[r % 5];
        const char *host = hosts[(r >> 3) % 4];
        QByteArray text;
        switch ((r >> 7) % 10) {
        case 0:
            text = QByteArray("ERROR delivery to ") + user + " failed: mailbox unavailable";
            break;
        case 1:
            text = QByteArray("WARNING queue of ") + host + " is growing";
            break;
        case 2:
            text = QByteArray("connection from ") + host + " refused by the access list";
            break;
        default:
            text = QByteArray("message ") + QByteArray::number(100000 + i) + " from " + user
                   + " delivered via " + host;
            break;
        }
        out.append(stamp + ' ' + log.toLatin1() + ' ' + text);
    }
    return out;
}

bool SimLogs::fillSample(SimEngine &engine, QString *error)
{
    for (const QString &name : engine.logNames()) {
        const std::optional<Info> i = info(engine, name);
        if (!i || i->count > 0)
            continue;
        if (!append(engine, name, sampleLines(name, name == QLatin1StringView("mail") ? 5000 : 2000))) {
            if (error)
                *error = QStringLiteral("cannot write the log %1").arg(name);
            return false;
        }
    }
    return true;
}

void installLogs(SimEngine &engine)
{
    engine.declareTable(SimLogs::highlightingTable());
    // With sample data the server keeps all its logs, each with lines.
    engine.addSampleStep(QStringLiteral("logs"), [&engine](const SimSampleFolder &, QString *error) {
        if (engine.logNames() == SimBuiltins::logNames())
            engine.setLogNames(SimLogs::sampleLogNames());
        return SimLogs::fillSample(engine, error);
    });

    SimProcedure list;
    list.name = QStringLiteral("LogList");
    list.checkArguments = [](const QStringList &args) { return args.size() <= 1; };
    list.run = [&engine](const SimSession &, const QStringList &args) {
        return SimLogs::logList(engine, args);
    };
    engine.addProcedure(list);

    SimProcedure data;
    data.name = QStringLiteral("LogData");
    data.checkArguments = [](const QStringList &args) { return args.size() == 3; };
    data.run = [&engine](const SimSession &, const QStringList &args) {
        return SimLogs::logData(engine, args);
    };
    engine.addProcedure(data);
}
