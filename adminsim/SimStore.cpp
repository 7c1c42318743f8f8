/*
 * Keeps typed tables in one SQLite file and turns conditions and assignments, given as column
 * indices and values, into SQL with bound parameters. open() must come first; ensureTable() then
 * brings a stored table to the catalogue's columns and key, on which the row statements rely. Each
 * of those builds its text, takes the mutex, prepares, binds in placeholder order and steps;
 * finish() turns SQLite's failures into Outcome codes. The mutex is recursive, so transaction()
 * can hold it over a body that calls the same methods again.
 */
#include "SimStore.h"

#include "tinydb_defs.h"
#include "SimValues.h"

#include <sqlite3.h>

#include <QFile>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How a column of a value type is declared in the file.
struct ColumnForm
{
    const char *type;
    const char *defaultValue; // SQL literal; nullptr: none (and nulls allowed)
    bool noCase;
};

ColumnForm columnForm(int type)
{
    switch (type) {
    case TinyDBString:
    case TinyDBPwd:
        return {"TEXT", "''", true};
    case TinyDBBinary:
        return {"BLOB", "x''", false};
    case TinyDBIdList:
        return {"TEXT", "'[]'", false};
    default:
        return {"INTEGER", nullptr, false};
    }
}

// A TinyDBString gives " TEXT NOT NULL DEFAULT '' COLLATE NOCASE", ready to follow a quoted name.
// SQLite refuses to add a NOT NULL column without a default, so ensureTable() depends on the one
// written here.
QByteArray declaredType(int type)
{
    const ColumnForm form = columnForm(type);
    QByteArray out = QByteArray(" ") + form.type;
    if (form.defaultValue)
        out += QByteArray(" NOT NULL DEFAULT ") + form.defaultValue;
    if (form.noCase)
        out += " COLLATE NOCASE";
    return out;
}

// The left side of a condition term for a column.
QByteArray termExpression(const SimColumnDef &c)
{
    const QByteArray name = SimStore::quoted(c.name);
    // Numeric columns may hold NULL, and NULL = 0 is not true in SQL; coalesce lets a term for 0
    // find those rows too.
    if (SimValues::isNumeric(c.type))
        return "coalesce(" + name + ", 0)";
    // A stored "abc:rest" compares as "XXX.abc:", an empty one as empty text.
    if (c.type == TinyDBPwd) {
        // A stored password compares as what a select shows of it.
        return "(CASE WHEN " + name + " = '' THEN '' ELSE 'XXX.' || substr(" + name
            + ", 1, 3) || ':' END)";
    }
    // The bare column keeps its declared collation, so a string term ignores ASCII case: "admin"
    // finds "Admin".
    return name;
}

// Frees a statement when its scope ends, on early returns too. Callers declare it after the
// QMutexLocker, so it runs while the connection is still locked.
struct Finalizer
{
    sqlite3_stmt *st;
    ~Finalizer() { sqlite3_finalize(st); }
};

} // namespace

SimStore::~SimStore()
{
    close();
}

QByteArray SimStore::quoted(const QString &identifier)
{
    // Catalogue names hold only letters, digits, "_", "$", ":", "." and "-"; the
    // doubling keeps the quoting sound for any text all the same.
    QByteArray name = identifier.toUtf8();
    name.replace('"', "\"\"");
    return '"' + name + '"';
}

bool SimStore::open(const QString &path, QString *error)
{
    QMutexLocker lock(&m_mutex);
    const QByteArray file = QFile::encodeName(path);
    // Creating the file here gives it mode 0600 from the start, and fchmod brings an existing file
    // to the same mode. SQLite takes an empty file as a new database, so it needs no create flag
    // below.
    const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    ::fchmod(fd, 0600);
    ::close(fd);
    // SQLITE_OPEN_NOMUTEX drops SQLite's own connection lock, so uses of m_db must hold m_mutex. A
    // failed open can still leave a handle; it carries the message and is closed only after that
    // has been read.
    if (sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 5000);
    lock.unlock();
    // Freed pages are overwritten, so replaced records leave no trace in the
    // file. No syncing: a stand-in server survives its own crash, not the
    // machine's.
    return exec("PRAGMA secure_delete = ON", error) && exec("PRAGMA journal_mode = DELETE", error)
        && exec("PRAGMA synchronous = OFF", error);
}

void SimStore::close()
{
    QMutexLocker lock(&m_mutex);
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

void SimStore::setPrepareHook(std::function<void(const QByteArray &)> hook)
{
    QMutexLocker lock(&m_mutex);
    m_prepareHook = std::move(hook);
}

// The caller must hold m_mutex and finalize the result. Null means that the database is not open
// or SQLite rejected the text; the hook has seen the text either way.
sqlite3_stmt *SimStore::prepare(const QByteArray &sql)
{
    if (m_prepareHook)
        m_prepareHook(sql);
    sqlite3_stmt *st = nullptr;
    if (!m_db || sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return nullptr;
    }
    return st;
}

bool SimStore::exec(const QByteArray &sql, QString *error)
{
    QMutexLocker lock(&m_mutex);
    sqlite3_stmt *st = prepare(sql);
    if (!st) {
        if (error)
            *error = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "database not open");
        return false;
    }
    Finalizer f{st};
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

// An empty list means no rows or a statement that could not be prepared. ensureTable() treats it
// as an error for the columns, but as "no index yet" for the key.
QList<QStringList> SimStore::textRows(const QByteArray &sql, const QString &argument)
{
    QList<QStringList> out;
    QMutexLocker lock(&m_mutex);
    sqlite3_stmt *st = prepare(sql);
    if (!st)
        return out;
    Finalizer f{st};
    bind(st, 1, argument);
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            row.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i))));
        out.append(row);
    }
    return out;
}

QByteArray SimStore::createStatement(const SimTable &table, const QString &name)
{
    QByteArray create = "CREATE TABLE IF NOT EXISTS " + quoted(name) + " (";
    for (int i = 0; i < table.columns.size(); ++i) {
        if (i)
            create += ", ";
        create += quoted(table.columns.at(i).name) + declaredType(table.columns.at(i).type);
    }
    return create + ")";
}

// Works in three steps: create the table if missing, align its columns, align its key index. A new
// table passes through the later steps as well, and gets its index from the last one.
bool SimStore::ensureTable(const SimTable &table, QString *error, QStringList *notes)
{
    const QByteArray name = quoted(table.name);
    if (!exec(createStatement(table, table.name), error))
        return false;

    // A file made by an earlier version of the catalogue may lack columns
    // (they are added), keep columns the catalogue dropped or declare a
    // column with another value type (the table is then made anew, its
    // rows copied in their order). Each stored column: name, declared
    // type, not-null flag, default literal.
    const QList<QStringList> stored = textRows(
        "SELECT name, type, \"notnull\", coalesce(dflt_value, '') FROM pragma_table_info(?1) ORDER BY cid",
        table.name);
    if (stored.isEmpty()) {
        if (error)
            *error = QStringLiteral("cannot read the columns of table %1").arg(table.name);
        return false;
    }
    QSet<QString> present;
    bool rebuild = false;
    for (const QStringList &column : stored) {
        // SQLite column names ignore case, so they are lowered here and at each lookup. Otherwise
        // a column stored in another case would seem missing, and adding it would fail.
        present.insert(column.at(0).toLower());
        const int index = table.columnIndex(column.at(0));
        if (index < 0) {
            rebuild = true;
            continue;
        }
        const ColumnForm form = columnForm(table.columns.at(index).type);
        // A column now numeric but stored as TEXT NOT NULL DEFAULT '' differs in all three tests;
        // one difference is enough for a rebuild.
        if (column.at(1).compare(QLatin1StringView(form.type), Qt::CaseInsensitive) != 0
            || (column.at(2) == QLatin1String("1")) != (form.defaultValue != nullptr)
            || column.at(3) != QLatin1StringView(form.defaultValue ? form.defaultValue : ""))
            rebuild = true;
    }
    if (rebuild) {
        if (!rebuildTable(table, present, error))
            return false;
        if (notes)
            notes->append(QStringLiteral("table %1 made anew for its current columns").arg(table.name));
    } else {
        for (const SimColumnDef &c : table.columns) {
            if (!present.contains(c.name.toLower())
                && !exec("ALTER TABLE " + name + " ADD COLUMN " + quoted(c.name) + declaredType(c.type), error))
                return false;
        }
    }

    // The key index follows the catalogue's key. Under a new key, rows
    // that repeat an earlier row's key cannot stay: the earliest is kept.
    const QString indexName = table.name + QLatin1StringView("$key");
    QStringList key;
    QByteArray keyList;
    for (const SimColumnDef &c : table.columns) {
        if (!c.key)
            continue;
        keyList += (key.isEmpty() ? "" : ", ") + quoted(c.name);
        key.append(c.name.toLower());
    }
    QStringList indexed;
    for (const QStringList &row : textRows("SELECT lower(name) FROM pragma_index_info(?1) ORDER BY seqno", indexName))
        indexed.append(row.at(0));
    // Both lists hold lowered names in key order, so a changed order counts as a new key. A
    // missing index gives an empty list, which equals the key of a keyless table but not that of a
    // new or just rebuilt table with a key.
    if (indexed == key)
        return true;
    qint64 repeated = 0;
    QString failure;
    // One unit, so a failure at any of these steps leaves the old rows and the old index in place.
    const int code = transaction([&]() -> int {
        if (!indexed.isEmpty() && !exec("DROP INDEX IF EXISTS " + quoted(indexName), &failure))
            return TinyDBErrIllegal;
        if (key.isEmpty())
            return 0;
        // GROUP BY follows the column's collation, as the unique index does: for a string key, row
        // 4 "Admin" and row 9 "admin" form one group and row 4 stays. With both left in, creating
        // the index would fail.
        if (!exec("DELETE FROM " + name + " WHERE rowid NOT IN (SELECT min(rowid) FROM " + name + " GROUP BY "
                      + keyList + ")",
                  &failure))
            return TinyDBErrIllegal;
        // Has to be read before another statement changes rows, as it reports the latest count.
        repeated = sqlite3_changes64(m_db);
        return exec("CREATE UNIQUE INDEX " + quoted(indexName) + " ON " + name + " (" + keyList + ")", &failure)
            ? 0
            : int(TinyDBErrIllegal);
    });
    if (code) {
        if (error)
            *error = QStringLiteral("cannot give table %1 its key: %2").arg(table.name, failure);
        return false;
    }
    if (notes && !indexed.isEmpty())
        notes->append(key.isEmpty() ? QStringLiteral("table %1 has no key any more").arg(table.name)
                                    : QStringLiteral("table %1 has a new key (%2)")
                                          .arg(table.name, key.join(QLatin1StringView(", "))));
    if (notes && repeated > 0)
        notes->append(QStringLiteral("table %1: %2 rows repeating an earlier row's key removed")
                          .arg(table.name)
                          .arg(repeated));
    return true;
}

// Copies the rows into a second table that then takes the old name. Rowids are copied too, because
// scan() orders by them and ensureTable() keeps the lowest one among repeated keys. Columns
// outside the catalogue are left behind. The key index goes with the old table, and ensureTable()
// makes it anew afterwards.
bool SimStore::rebuildTable(const SimTable &table, const QSet<QString> &present, QString *error)
{
    const QString fresh = table.name + QLatin1StringView("$rebuild");
    QByteArray columns = "rowid";
    QByteArray values = "rowid";
    for (const SimColumnDef &c : table.columns) {
        if (!present.contains(c.name.toLower()))
            continue; // takes its default
        const ColumnForm form = columnForm(c.type);
        columns += ", " + quoted(c.name);
        // A stored column may have allowed NULL where the new one is NOT NULL; without coalesce
        // such a row would stop the copy.
        values += form.defaultValue ? ", coalesce(" + quoted(c.name) + ", " + form.defaultValue + ")"
                                    : ", " + quoted(c.name);
    }
    QString failure;
    const int code = transaction([&]() -> int {
        // The chain stops at the first failure and the unit is then undone, so the old table is
        // dropped only once its rows are copied.
        const bool done = exec("DROP TABLE IF EXISTS " + quoted(fresh), &failure)
            && exec(createStatement(table, fresh), &failure)
            && exec("INSERT INTO " + quoted(fresh) + " (" + columns + ") SELECT " + values + " FROM "
                        + quoted(table.name),
                    &failure)
            && exec("DROP TABLE " + quoted(table.name), &failure)
            && exec("ALTER TABLE " + quoted(fresh) + " RENAME TO " + quoted(table.name), &failure);
        return done ? 0 : int(TinyDBErrIllegal);
    });
    if (code && error)
        *error = QStringLiteral("cannot make table %1 anew: %2").arg(table.name, failure);
    return code == 0;
}

// A null string or byte array goes on to its own case and binds as an empty value, since the
// columns of these types are NOT NULL. Types other than these two bind as 64-bit integers.
bool SimStore::bind(sqlite3_stmt *st, int index, const QVariant &value)
{
    if (value.isNull() && value.typeId() != QMetaType::QByteArray && value.typeId() != QMetaType::QString)
        return sqlite3_bind_null(st, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy; utf8 is gone when this returns, before
        // the statement is stepped.
        return sqlite3_bind_text(st, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // A non-null pointer keeps an empty value from binding as NULL.
        return sqlite3_bind_blob(st, index, bytes.isEmpty() ? "" : bytes.constData(), int(bytes.size()),
                                 SQLITE_TRANSIENT)
            == SQLITE_OK;
    }
    default:
        return sqlite3_bind_int64(st, index, value.toLongLong()) == SQLITE_OK;
    }
}

// Two terms give " WHERE a = ? AND b = ?"; none gives empty text, so the statement then covers the
// whole table. Callers must bind the values in list order, after any placeholders that stand
// earlier in the text.
QByteArray SimStore::whereClause(const SimTable &table, const QList<Term> &where) const
{
    QByteArray sql;
    for (int i = 0; i < where.size(); ++i) {
        sql += i ? " AND " : " WHERE ";
        sql += termExpression(table.columns.at(where.at(i).column)) + " = ?";
    }
    return sql;
}

// With a statement, the error is read from the connection, so this must run before the Finalizer
// does. Without one, `rc` already is the extended code, or SQLITE_MISUSE when the database is not
// open.
SimStore::Outcome SimStore::finish(sqlite3_stmt *st, int rc)
{
    Outcome out;
    if (rc == SQLITE_DONE) {
        out.changes = sqlite3_changes(m_db);
        return out;
    }
    const int extended = st ? sqlite3_extended_errcode(m_db) : rc;
    out.code = (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY)
        ? TinyDBErrDuplicateKey
        : TinyDBErrIllegal;
    out.syserr = extended;
    return out;
}

SimStore::StoredRow::Kind SimStore::StoredRow::kind(int i) const
{
    switch (sqlite3_column_type(m_st, i)) {
    case SQLITE_NULL: return Kind::Null;
    case SQLITE_INTEGER: return Kind::Integer;
    case SQLITE_TEXT: return Kind::Text;
    case SQLITE_BLOB: return Kind::Blob;
    default: return Kind::Other;
    }
}

qint64 SimStore::StoredRow::integer(int i) const
{
    return sqlite3_column_int64(m_st, i);
}

QByteArrayView SimStore::StoredRow::text(int i) const
{
    // The pointer first, then the length, as SQLite asks.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_st, i));
    return QByteArrayView(data, sqlite3_column_bytes(m_st, i));
}

QByteArrayView SimStore::StoredRow::blob(int i) const
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_st, i));
    return QByteArrayView(data, sqlite3_column_bytes(m_st, i));
}

// Text and blobs are copied out because SQLite may reuse their memory at the next step. NULL and
// floating-point cells both give an invalid QVariant.
QVariant SimStore::StoredRow::value(int i) const
{
    switch (kind(i)) {
    case Kind::Integer:
        return qint64(integer(i));
    case Kind::Text: {
        const QByteArrayView bytes = text(i);
        return QString::fromUtf8(bytes.data(), bytes.size());
    }
    case Kind::Blob: {
        const QByteArrayView bytes = blob(i);
        return QByteArray(bytes.data(), bytes.size());
    }
    default:
        return QVariant();
    }
}

SimStore::Outcome SimStore::select(const SimTable &table, const QList<int> &columns,
                                   const QList<Term> &where, QList<QVariantList> *rows)
{
    return scan(table, columns, where, [&](const StoredRow &stored) {
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row.append(stored.value(i));
        rows->append(row);
    });
}

SimStore::Outcome SimStore::scan(const SimTable &table, const QList<int> &columns, const QList<Term> &where,
                                 const RowVisitor &visit)
{
    QByteArray sql = "SELECT ";
    for (int i = 0; i < columns.size(); ++i) {
        if (i)
            sql += ", ";
        sql += quoted(table.columns.at(columns.at(i)).name);
    }
    // With no columns asked for, the constant keeps the SQL valid and `visit` still runs once for
    // each matching row.
    if (columns.isEmpty())
        sql += "1";
    sql += " FROM " + quoted(table.name) + whereClause(table, where) + " ORDER BY rowid";

    QMutexLocker lock(&m_mutex);
    sqlite3_stmt *st = prepare(sql);
    if (!st)
        return finish(nullptr, m_db ? sqlite3_extended_errcode(m_db) : SQLITE_MISUSE);
    Finalizer f{st};
    for (int i = 0; i < where.size(); ++i)
        bind(st, i + 1, where.at(i).value);
    // This one object serves the whole scan: it reads whichever row the statement stands on, so
    // each step changes what it shows.
    const StoredRow row(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        visit(row);
    return finish(st, rc);
}

SimStore::Outcome SimStore::count(const SimTable &table, const QList<Term> &where)
{
    const QByteArray sql = "SELECT count(*) FROM " + quoted(table.name) + whereClause(table, where);
    QMutexLocker lock(&m_mutex);
    sqlite3_stmt *st = prepare(sql);
    if (!st)
        return finish(nullptr, m_db ? sqlite3_extended_errcode(m_db) : SQLITE_MISUSE);
    Finalizer f{st};
    for (int i = 0; i < where.size(); ++i)
        bind(st, i + 1, where.at(i).value);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW)
        return finish(st, rc);
    Outcome out;
    // The count travels in `changes`, where the write statements report affected rows.
    out.changes = sqlite3_column_int64(st, 0);
    return out;
}

SimStore::Outcome SimStore::insert(const SimTable &table, const QList<Assignment> &values)
{
    QByteArray sql = "INSERT INTO " + quoted(table.name) + " (";
    QByteArray params;
    for (int i = 0; i < values.size(); ++i) {
        if (i) {
            sql += ", ";
            params += ", ";
        }
        sql += quoted(table.columns.at(values.at(i).column).name);
        params += "?";
    }
    sql += ") VALUES (" + params + ")";
    // SQLite does not accept an empty column list; this form fills the row from the column
    // defaults.
    if (values.isEmpty())
        sql = "INSERT INTO " + quoted(table.name) + " DEFAULT VALUES";

    QMutexLocker lock(&m_mutex);
    sqlite3_stmt *st = prepare(sql);
    if (!st)
        return finish(nullptr, m_db ? sqlite3_extended_errcode(m_db) : SQLITE_MISUSE);
    Finalizer f{st};
    // A new row has no record whose rest could be kept, so a keepPassword assignment stores an
    // empty one.
    for (int i = 0; i < values.size(); ++i)
        bind(st, i + 1, values.at(i).keepPassword ? QVariant(QString()) : values.at(i).value);
    return finish(st, sqlite3_step(st));
}

SimStore::Outcome SimStore::update(const SimTable &table, const QList<Assignment> &values,
                                   const QList<Term> &where)
{
    QByteArray sql = "UPDATE " + quoted(table.name) + " SET ";
    for (int i = 0; i < values.size(); ++i) {
        if (i)
            sql += ", ";
        const QByteArray name = quoted(table.columns.at(values.at(i).column).name);
        // Replaces the first three characters only: with the value "new", a stored "abc:rest"
        // becomes "new:rest".
        if (values.at(i).keepPassword)
            sql += name + " = CASE WHEN " + name + " = '' THEN '' ELSE ? || substr(" + name + ", 4) END";
        else
            sql += name + " = ?";
    }
    sql += whereClause(table, where);

    QMutexLocker lock(&m_mutex);
    sqlite3_stmt *st = prepare(sql);
    if (!st)
        return finish(nullptr, m_db ? sqlite3_extended_errcode(m_db) : SQLITE_MISUSE);
    Finalizer f{st};
    // Placeholders count from 1 through the whole text, SET before WHERE: after two assignments
    // the first term is number 3. A keepPassword assignment also has exactly one, so the count
    // holds.
    int index = 1;
    for (const Assignment &a : values)
        bind(st, index++, a.value);
    for (const Term &t : where)
        bind(st, index++, t.value);
    return finish(st, sqlite3_step(st));
}

// Uses savepoints because BEGIN does not nest in SQLite. The outer unit is "unit1", one inside it
// "unit2"; if the inner one fails, only its writes are undone, unless the outer body answers
// non-zero too. Releasing the outermost savepoint commits. The mutex is held from before the depth
// is raised until it is lowered again.
int SimStore::transaction(const std::function<int()> &body)
{
    QMutexLocker lock(&m_mutex);
    const QByteArray name = "unit" + QByteArray::number(++m_unitDepth);
    if (!exec("SAVEPOINT " + name, nullptr)) {
        --m_unitDepth;
        return TinyDBErrIllegal;
    }
    const int code = body();
    // ROLLBACK TO undoes the writes but leaves the savepoint open, so RELEASE has to follow in
    // both cases.
    if (code)
        exec("ROLLBACK TO " + name, nullptr);
    exec("RELEASE " + name, nullptr);
    --m_unitDepth;
    return code;
}

// An empty `where` removes all rows of the table.
SimStore::Outcome SimStore::remove(const SimTable &table, const QList<Term> &where)
{
    const QByteArray sql = "DELETE FROM " + quoted(table.name) + whereClause(table, where);
    QMutexLocker lock(&m_mutex);
    sqlite3_stmt *st = prepare(sql);
    if (!st)
        return finish(nullptr, m_db ? sqlite3_extended_errcode(m_db) : SQLITE_MISUSE);
    Finalizer f{st};
    for (int i = 0; i < where.size(); ++i)
        bind(st, i + 1, where.at(i).value);
    return finish(st, sqlite3_step(st));
}
