#include "SimLogs.h"

#include "SimBuiltins.h"
#include "SimEngine.h"
#include "SimSampleLogs.h"
#include "SimSession.h"
#include "SimStatement.h"
#include "tinydb_defs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QVector>

#include <atomic>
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

// A line of the server's own record, stamped with the server's clock.
QByteArray recordLine(const SimEngine &engine, const QString &text)
{
    return engine.currentTime().toString(QStringLiteral("[dd/MMM/yyyy hh:mm:ss] ")).toLatin1() + text.toUtf8();
}

// Writes one line to a listed log; nothing when the log is not listed.
void record(SimEngine &engine, const QString &log, const QString &text)
{
    if (engine.logNames().contains(log))
        SimLogs::append(engine, log, {recordLine(engine, text)});
}

// ---- Asynchronous searches ----

struct AsyncSearch
{
    quint32 session = 0;
    QString log;
    QByteArray text;
    qint64 next = 0; // the next line to look at
    bool upwards = false;
    QString status = QStringLiteral("searching");
    qint64 line = -1;
};

// The area's state of one engine: the asynchronous searches and the
// debug-message categories of the "debug" log.
struct SearchState
{
    QMutex mutex;
    QHash<qint64, AsyncSearch> searches;
    std::atomic<int> step{SimLogs::DefaultSearchStep};
    QList<SimLogs::Category> categories = SimLogs::sampleCategories();
};

QMutex searchStatesMutex;
QHash<const SimEngine *, std::shared_ptr<SearchState>> searchStates;

// A fresh state for an engine that installs its logs.
std::shared_ptr<SearchState> newSearchState(const SimEngine *engine)
{
    QMutexLocker lock(&searchStatesMutex);
    auto state = std::make_shared<SearchState>();
    searchStates.insert(engine, state);
    return state;
}

std::shared_ptr<SearchState> searchStateOf(const SimEngine *engine)
{
    QMutexLocker lock(&searchStatesMutex);
    return searchStates.value(engine);
}

SimResult oneCell(const char *name, int type, const QVariant &value)
{
    return table({{QLatin1StringView(name), type, 0}}, {{value}});
}

// ---- Streams ----

const QString streamTableName = QStringLiteral("Log");
QMutex streamsMutex; // one LogCtrl change of the streams at a time

SimTable::Row streamRow(const QString &log, const QString &url, const QString &flags, const QString &rotateFlags,
                        const QString &maxSize, const QString &rotateCount)
{
    return {{QStringLiteral("LogName"), log},         {QStringLiteral("StreamURL"), SimLogs::maskedUrl(url)},
            {QStringLiteral("StreamFlags"), flags},   {QStringLiteral("RotateFlags"), rotateFlags},
            {QStringLiteral("MaxSize"), maxSize},     {QStringLiteral("RotateCount"), rotateCount},
            {QStringLiteral("NextRotate"), QStringLiteral("0")}};
}

// The stored row of a stream, as texts; none when there is no such stream.
std::optional<SimTable::Row> findStream(SimEngine &engine, const QString &log, const QString &url)
{
    const SimResult all = engine.rows(streamTableName);
    const QString masked = SimLogs::maskedUrl(url);
    for (const QVariantList &row : all.rows) {
        SimTable::Row texts;
        for (int i = 0; i < all.columns.size() && i < row.size(); ++i)
            texts.insert(all.columns.at(i).name, row.at(i).toString());
        if (texts.value(QStringLiteral("LogName")) == log && texts.value(QStringLiteral("StreamURL")) == masked)
            return texts;
    }
    return std::nullopt;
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

SimTable SimLogs::streamTable()
{
    SimTable t;
    t.name = streamTableName;
    t.columns = {simColumn("LogName", TinyDBString, true), simColumn("StreamURL", TinyDBString, true),
                 simColumn("StreamFlags", TinyDBInt),      simColumn("RotateCount", TinyDBInt),
                 simColumn("RotateFlags", TinyDBInt),      simColumn("MaxSize", TinyDBInt64),
                 simColumn("NextRotate", TinyDBInt)};
    t.valueChecks.append([](const SimTable::Change &) {
        return SimTable::Verdict{TinyDBErrIllegal, QStringLiteral("log streams change only through LogCtrl")};
    });
    for (const QString &log : sampleLogNames())
        t.sampleRows.append(streamRow(log, QStringLiteral("file:///var/log/postbay/%1.log").arg(log),
                                      QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("10485760"),
                                      QStringLiteral("5")));
    t.sampleRows.append(streamRow(QStringLiteral("security"), QStringLiteral("syslog://4:5@127.0.0.1:514"),
                                  QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                  QStringLiteral("0")));
    // Its password is made up; adminsim keeps it masked like any other.
    t.sampleRows.append(streamRow(QStringLiteral("mail"), QStringLiteral("radius://postbay:s4mple@127.0.0.1:1813"),
                                  QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                  QStringLiteral("0")));
    return t;
}

QString SimLogs::maskedUrl(const QString &url)
{
    // Only a RADIUS stream carries a password; a syslog stream's
    // "facility:severity@" is no user-info part.
    const qsizetype scheme = url.indexOf(QLatin1StringView("://"));
    if (scheme < 0 || !url.left(scheme).endsWith(QLatin1StringView("radius"), Qt::CaseInsensitive))
        return url;
    const qsizetype from = scheme + 3;
    const qsizetype at = url.lastIndexOf(u'@');
    if (at < from)
        return url;
    const qsizetype colon = url.indexOf(u':', from);
    if (colon < 0 || colon > at)
        return url;
    return url.left(colon + 1) + QStringLiteral("****") + url.mid(at);
}

SimResult SimLogs::logCtrl(SimEngine &engine, const QStringList &args)
{
    qint64 op = 0;
    if (args.size() < 2 || !toNumber(args.at(1), &op))
        return SimResult::error(TinyDBErrFunctionParams);
    const QString &log = args.at(0);
    auto ok = [] { return table({}, {}); };
    if (op == 1) {
        if (args.size() != 2 || !clear(engine, log))
            return SimResult::error(TinyDBErrFunctionParams);
        return ok();
    }
    if (op == 3 || op == 4) {
        qint64 id = 0;
        if (args.size() != 3 || !toNumber(args.at(2), &id)
            || !setCategory(engine, log, int(id), op == 3))
            return SimResult::error(TinyDBErrFunctionParams);
        return ok();
    }
    if (op < 6 || op > 11)
        return SimResult::error(TinyDBErrFunctionParams);
    const int wanted = op == 7 ? 7 : op == 8 ? 3 : 4;
    if (args.size() != wanted)
        return SimResult::error(TinyDBErrFunctionParams);
    for (int i = 3; i < args.size(); ++i) {
        qint64 number = 0;
        if (!toNumber(args.at(i), &number))
            return SimResult::error(TinyDBErrFunctionParams);
    }
    auto number = [&](int i) {
        qint64 n = 0;
        toNumber(args.at(i), &n);
        return QString::number(n);
    };
    const QString &url = args.at(2);
    QMutexLocker lock(&streamsMutex);
    const std::optional<SimTable::Row> row = findStream(engine, log, url);
    if (op == 7) {
        if (row)
            return SimResult::error(TinyDBErrDuplicateKey);
        if (!engine.insertRow(streamTableName, streamRow(log, url, number(3), number(4), number(5), number(6))))
            return SimResult::error(TinyDBErrIllegal);
        return ok();
    }
    if (!row)
        return SimResult::error(TinyDBErrFunctionParams);
    const SimTable::Row key{{QStringLiteral("LogName"), log}, {QStringLiteral("StreamURL"), maskedUrl(url)}};
    if (!engine.removeRows(streamTableName, key))
        return SimResult::error(TinyDBErrIllegal);
    if (op == 8)
        return ok();
    static const char *const columns[] = {"StreamFlags", nullptr, nullptr, "RotateFlags", "MaxSize", "RotateCount"};
    SimTable::Row changed = *row;
    changed.insert(QLatin1StringView(columns[op - 6]), number(3));
    if (!engine.insertRow(streamTableName, changed))
        return SimResult::error(TinyDBErrIllegal);
    return ok();
}

qint64 SimLogs::searchLines(const SimEngine &engine, const QString &name, const QByteArray &text, qint64 start,
                            bool upwards, qint64 limit, qint64 *reached)
{
    const std::optional<Info> i = info(engine, name);
    const qint64 count = i ? i->count : 0;
    if (reached)
        *reached = upwards ? -1 : count;
    if (start < 0 || start >= count)
        return -1;
    constexpr qint64 chunk = 10000;
    qint64 left = limit < 0 ? count : limit;
    qint64 at = start;
    while (left > 0 && at >= 0 && at < count) {
        const qint64 n = std::min(left, chunk);
        const qint64 from = upwards ? std::max<qint64>(0, at - n + 1) : at;
        const qint64 to = upwards ? at : std::min(count - 1, at + n - 1);
        const QList<QByteArray> got = lines(engine, name, from, to - from + 1);
        if (got.size() != to - from + 1)
            break;
        if (upwards) {
            for (qint64 k = to; k >= from; --k) {
                if (got.at(k - from).contains(text))
                    return k;
            }
            at = from - 1;
        } else {
            for (qint64 k = from; k <= to; ++k) {
                if (got.at(k - from).contains(text))
                    return k;
            }
            at = to + 1;
        }
        left -= to - from + 1;
    }
    if (reached)
        *reached = at;
    return -1;
}

SimResult SimLogs::logSearch(const SimEngine &engine, const QStringList &args)
{
    qint64 start = 0;
    qint64 dir = 0;
    if (args.size() != 4 || !toNumber(args.at(2), &start) || !toNumber(args.at(3), &dir))
        return SimResult::error(TinyDBErrFunctionParams);
    const qint64 line = searchLines(engine, args.at(0), args.at(1).toUtf8(), start, dir == 1);
    return oneCell("Line", TinyDBInt64, line);
}

void SimLogs::setSearchStep(const SimEngine &engine, int lines)
{
    if (const std::shared_ptr<SearchState> state = searchStateOf(&engine))
        state->step = std::max(1, lines);
}

QList<SimLogs::Category> SimLogs::sampleCategories()
{
    auto group = [](int id, const char *name, const char *desc) {
        return Category{id, 0, false, QLatin1StringView(name), QLatin1StringView(desc)};
    };
    auto category = [](int id, int parent, bool on, const char *name, const char *desc) {
        return Category{id, parent, on, QLatin1StringView(name), QLatin1StringView(desc)};
    };
    return {group(1, "smtp", "SMTP server"),
            category(101, 1, true, "smtp.in", "Incoming connections"),
            category(102, 1, true, "smtp.out", "Outgoing deliveries"),
            category(103, 1, false, "smtp.relay", "Relay decisions"),
            category(104, 1, false, "smtp.auth", "Authentication"),
            group(2, "access", "Mailbox access"),
            category(201, 2, false, "imap.cmd", "IMAP commands"),
            category(202, 2, true, "pop3.cmd", "POP3 commands"),
            category(203, 2, false, "folder.lock", "Folder locking"),
            group(3, "filters", "Content filters"),
            category(301, 3, true, "spam.score", "Spam scores"),
            category(302, 3, false, "av.scan", "Antivirus scans"),
            category(303, 3, false, "attach.rule", "Attachment rules"),
            category(304, 3, false, "archive", "Archiving"),
            category(305, 3, true, "schedule", "Scheduled tasks")};
}

QList<SimLogs::Category> SimLogs::categories(const SimEngine &engine, const QString &log)
{
    const std::shared_ptr<SearchState> state = searchStateOf(&engine);
    if (!state || log != QLatin1StringView("debug"))
        return {};
    QMutexLocker lock(&state->mutex);
    return state->categories;
}

void SimLogs::setCategories(const SimEngine &engine, const QList<Category> &categories)
{
    if (const std::shared_ptr<SearchState> state = searchStateOf(&engine)) {
        QMutexLocker lock(&state->mutex);
        state->categories = categories;
    }
}

bool SimLogs::setCategory(const SimEngine &engine, const QString &log, int id, bool on)
{
    const std::shared_ptr<SearchState> state = searchStateOf(&engine);
    if (!state || log != QLatin1StringView("debug"))
        return false;
    QMutexLocker lock(&state->mutex);
    for (Category &c : state->categories) {
        if (c.id == id && c.parent != 0) {
            c.enabled = on;
            return true;
        }
    }
    return false;
}

SimResult SimLogs::logEvent(const SimEngine &engine, const QStringList &args)
{
    if (args.size() != 1)
        return SimResult::error(TinyDBErrFunctionParams);
    QList<QVariantList> rows;
    for (const Category &c : categories(engine, args.first()))
        rows.append({qint64(c.id), qint64(c.parent), qint64(c.enabled ? 1 : 0), c.name, c.desc});
    return table({{QStringLiteral("id"), TinyDBInt, 0},
                  {QStringLiteral("parent"), TinyDBInt, 0},
                  {QStringLiteral("enabled"), TinyDBInt, 0},
                  {QStringLiteral("name"), TinyDBString, 0},
                  {QStringLiteral("desc"), TinyDBString, 0}},
                 rows);
}

QStringList SimLogs::sampleLogNames()
{
    return {QStringLiteral("debug"),   QStringLiteral("error"), QStringLiteral("security"),
            QStringLiteral("warning"), QStringLiteral("mail"),  QStringLiteral("config"),
            QStringLiteral("spam")};
}

bool SimLogs::fillSample(SimEngine &engine, QString *error)
{
    // Read once, when the first empty log needs them; every log is dated
    // up to the same moment.
    std::optional<SimSampleLogs::Sources> sources;
    const qint64 now = engine.now();
    for (const QString &name : engine.logNames()) {
        const std::optional<Info> i = info(engine, name);
        if (!i || i->count > 0)
            continue;
        if (!sources)
            sources = SimSampleLogs::sources(engine);
        const int count = name == QLatin1StringView("mail") ? 5000 : 2000;
        if (!append(engine, name, SimSampleLogs::lines(*sources, name, count, now))) {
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
    engine.declareTable(SimLogs::streamTable());
    const std::shared_ptr<SearchState> searches = newSearchState(&engine);
    // With sample data the server keeps all its logs, each with lines.
    engine.addSampleStep(QStringLiteral("logs"), [&engine](const SimSampleFolder &, QString *error) {
        if (engine.logNames() == SimBuiltins::logNames())
            engine.setLogNames(SimLogs::sampleLogNames());
        SimLogs::setCategories(engine, SimLogs::sampleCategories());
        return SimLogs::fillSample(engine, error);
    });

    // The "security" log records who logged in to the administration
    // service from where, the "config" log each change: names only, never
    // a value. Both in the form of the sample lines.
    engine.setLoginObserver([&engine](const QString &user, const QString &peer, bool accepted) {
        record(engine, QStringLiteral("security"),
               QStringLiteral("ADMIN login of %1 from %2 %3").arg(user, peer,
                                                            accepted ? QStringLiteral("accepted")
                                                                     : QStringLiteral("refused")));
    });
    engine.setStatementObserver([&engine](const SimSession &session, const SimStatement &st, const SimResult &r) {
        const bool changes = st.kind == SimStatement::Kind::Insert || st.kind == SimStatement::Kind::Update
                             || st.kind == SimStatement::Kind::Delete;
        if (changes && r.ok())
            record(engine, QStringLiteral("config"),
                   QStringLiteral("ADMIN session %1 user %2 %3 %4").arg(session.id).arg(session.user, st.kindName(), st.target));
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

    SimProcedure ctrl;
    ctrl.name = QStringLiteral("LogCtrl");
    ctrl.writes = true;
    ctrl.checkArguments = [](const QStringList &args) { return args.size() >= 2; };
    ctrl.run = [&engine](const SimSession &, const QStringList &args) { return SimLogs::logCtrl(engine, args); };
    engine.addProcedure(ctrl);

    SimProcedure event;
    event.name = QStringLiteral("LogEvent");
    event.checkArguments = [](const QStringList &args) { return args.size() == 1; };
    event.run = [&engine](const SimSession &, const QStringList &args) { return SimLogs::logEvent(engine, args); };
    engine.addProcedure(event);

    SimProcedure search;
    search.name = QStringLiteral("LogSearch");
    search.checkArguments = [](const QStringList &args) { return args.size() == 4; };
    search.run = [&engine](const SimSession &, const QStringList &args) { return SimLogs::logSearch(engine, args); };
    engine.addProcedure(search);

    SimProcedure async;
    async.name = QStringLiteral("AsyncLogSearch");
    async.checkArguments = [](const QStringList &args) { return args.size() == 4; };
    async.run = [searches](const SimSession &session, const QStringList &args) {
        qint64 start = 0;
        qint64 dir = 0;
        if (!toNumber(args.at(2), &start) || !toNumber(args.at(3), &dir))
            return SimResult::error(TinyDBErrFunctionParams);
        AsyncSearch s;
        s.session = session.id;
        s.log = args.at(0);
        s.text = args.at(1).toUtf8();
        s.next = start;
        s.upwards = dir == 1;
        QMutexLocker lock(&searches->mutex);
        qint64 id = 0;
        do {
            id = qint64(QRandomGenerator::global()->generate64() & 0x7fffffffffffffffULL);
        } while (id == 0 || searches->searches.contains(id));
        searches->searches.insert(id, s);
        return oneCell("SearchId", TinyDBInt64, id);
    };
    engine.addProcedure(async);

    // The search of an id that is this session's, or none.
    auto ownSearch = [searches](const SimSession &session, const QStringList &args, qint64 *id) {
        if (!toNumber(args.at(0), id))
            return false;
        QMutexLocker lock(&searches->mutex);
        const auto it = searches->searches.constFind(*id);
        return it != searches->searches.constEnd() && it->session == session.id;
    };

    SimProcedure status;
    status.name = QStringLiteral("GetSearchStatus");
    status.checkArguments = [](const QStringList &args) { return args.size() == 1; };
    status.run = [&engine, searches, ownSearch](const SimSession &session, const QStringList &args) {
        qint64 id = 0;
        if (!ownSearch(session, args, &id))
            return SimResult::error(TinyDBErrFunctionParams);
        AsyncSearch s;
        {
            QMutexLocker lock(&searches->mutex);
            s = searches->searches.value(id);
        }
        if (s.status == QLatin1StringView("searching")) {
            qint64 reached = 0;
            const qint64 hit = SimLogs::searchLines(engine, s.log, s.text, s.next, s.upwards, searches->step.load(),
                                                    &reached);
            const qint64 count = SimLogs::info(engine, s.log) ? SimLogs::info(engine, s.log)->count : 0;
            if (hit >= 0) {
                s.status = QStringLiteral("found");
                s.line = hit;
            } else if (reached < 0 || reached >= count) {
                s.status = QStringLiteral("notfound");
                s.line = -1;
            } else {
                s.next = reached;
                s.line = reached;
            }
            QMutexLocker lock(&searches->mutex);
            if (searches->searches.contains(id))
                searches->searches.insert(id, s);
        }
        return table({{QStringLiteral("status"), TinyDBString, 0}, {QStringLiteral("Line"), TinyDBInt64, 0}},
                     {{s.status, s.line}});
    };
    engine.addProcedure(status);

    SimProcedure kill;
    kill.name = QStringLiteral("KillLogSearch");
    kill.checkArguments = [](const QStringList &args) { return args.size() == 1; };
    kill.run = [searches, ownSearch](const SimSession &session, const QStringList &args) {
        qint64 id = 0;
        if (!ownSearch(session, args, &id))
            return SimResult::error(TinyDBErrFunctionParams);
        QMutexLocker lock(&searches->mutex);
        searches->searches.remove(id);
        return table({}, {});
    };
    engine.addProcedure(kill);
}
