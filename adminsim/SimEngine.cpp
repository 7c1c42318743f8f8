/*
 * Keeps a catalogue of declared tables and procedures, stores the table rows in a database file,
 * and answers parsed statements against both. A client request enters at handle(), is parsed and
 * logged by execute(), passes the access gates in run(), and returns either as a ready wire reply
 * or as a result that toReply() converts. Tables come in through declareTable(), which joins what
 * several areas say about one table. Until open() succeeds they are held in the catalogue alone,
 * later ones are created at once. One mutex guards the declarations, facts, overrides and
 * callbacks. Callbacks are copied out under it and called after its release.
 */
#include "SimEngine.h"

#include "SimAuthTypes.h"
#include "SimBuiltins.h"
#include "SimSections.h"
#include "tinydb_defs.h"
#include "SimParser.h"
#include "SimPasswords.h"
#include "SimValues.h"
#include "SimWireRows.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

#include <optional>

#include <cstdio>

namespace {

// Control names that execute() accepts silently. A name outside this list is logged, but the
// statement still runs.
const char *const knownControls[] = {"ProviderID", "LdapActiveSet", "LdapActiveReSet", "LDAPListInactive"};

bool isKnownControl(const QString &name)
{
    for (const char *known : knownControls) {
        if (name.compare(QLatin1StringView(known), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Select, SelectCount and Call share 's', which toReply() answers with a table. The other letters
// are answered with a count of affected rows.
char commandLetter(SimStatement::Kind kind)
{
    switch (kind) {
    case SimStatement::Kind::Insert: return 'i';
    case SimStatement::Kind::Update: return 'u';
    case SimStatement::Kind::Delete: return 'd';
    default: return 's';
    }
}

// An empty area stands for declarations made while no area was set, so messages show "adminsim" in
// its place.
QString areaName(const QString &area)
{
    return area.isEmpty() ? QStringLiteral("adminsim") : QStringLiteral("area ") + area;
}

// Gives the two properties that must agree between areas, type and key, as message text. A key
// column of type 3 reads "type 3 key".
QString columnKind(const SimColumnDef &c)
{
    return QStringLiteral("type %1%2").arg(c.type).arg(c.key ? QStringLiteral(" key") : QString());
}

// Merges the rows of a configuration table (one row) from several areas.
bool mergeSingleRow(const QString &table, const QString &area, const QList<SimTable::Row> &rows,
                    QList<SimTable::Row> *merged, QMap<QString, QString> *valueArea, QString *error)
{
    // The limit holds for what one area gives. Rows from different areas are joined below into the
    // same single row.
    if (rows.size() > 1) {
        *error = QStringLiteral("table %1 holds one row, %2 gives %3").arg(table, areaName(area)).arg(rows.size());
        return false;
    }
    // An area without a row adds nothing, so the merged list stays empty when no area gives one.
    if (rows.isEmpty())
        return true;
    if (merged->isEmpty())
        merged->append(SimTable::Row());
    SimTable::Row &row = merged->first();
    for (auto it = rows.first().cbegin(); it != rows.first().cend(); ++it) {
        // Areas are remembered under the lower-case column name, so the conflict message finds the
        // earlier area however the column was spelled.
        const QString key = it.key().toLower();
        for (auto m = row.cbegin(); m != row.cend(); ++m) {
            // Two areas may give the same column as long as the values are equal. With Port=25
            // from one area, a second Port=25 passes and Port=26 is a conflict.
            if (m.key().compare(it.key(), Qt::CaseInsensitive) == 0 && m.value() != it.value()) {
                *error = QStringLiteral("table %1 column %2: %3 gives \"%4\", %5 gives \"%6\"")
                             .arg(table, it.key(), areaName(valueArea->value(key)), m.value(), areaName(area),
                                  it.value());
                return false;
            }
        }
        row.insert(it.key(), it.value());
        valueArea->insert(key, area);
    }
    return true;
}

// Folds the declarations of one table into *out, in list order. The list must not be empty,
// because the first entry sets the name and the row mode that the others have to match. *out is
// written at the very end, so a conflict leaves it untouched.
bool mergeDeclarations(const QList<SimEngine::Declaration> &declarations, SimTable *out, QString *error)
{
    const SimEngine::Declaration &first = declarations.first();
    SimTable merged;
    merged.name = first.table.name;
    merged.singleRow = first.table.singleRow;
    QMap<QString, QString> columnArea;
    QMap<QString, QString> sampleValueArea;
    QMap<QString, QString> initialValueArea;
    QString sampleArea;
    QString initialArea;
    bool hasSamples = false;
    bool hasInitial = false;
    for (const SimEngine::Declaration &d : declarations) {
        const SimTable &t = d.table;
        // The areas are swapped in the message according to which side says "one row", so that the
        // single-row area is named first.
        if (t.singleRow != merged.singleRow) {
            *error = QStringLiteral("table %1 holds one row for %2 but not for %3")
                         .arg(merged.name, areaName(t.singleRow ? d.area : first.area),
                              areaName(t.singleRow ? first.area : d.area));
            return false;
        }
        for (const SimColumnDef &c : t.columns) {
            const int index = merged.columnIndex(c.name);
            // A column not seen before goes to the end, so the indexes of columns merged earlier
            // do not shift. Its area is kept for a later conflict message.
            if (index < 0) {
                merged.columns.append(c);
                columnArea.insert(c.name.toLower(), d.area);
                continue;
            }
            SimColumnDef &known = merged.columns[index];
            // Type and key decide how a column is stored and addressed, so areas cannot differ in
            // them. The remaining properties are combined below instead of compared.
            if (known.type != c.type || known.key != c.key) {
                *error = QStringLiteral("table %1 column %2: %3 declares %4, %5 declares %6")
                             .arg(merged.name, c.name, areaName(columnArea.value(c.name.toLower())),
                                  columnKind(known), areaName(d.area), columnKind(c));
                return false;
            }
            // A restriction set by one area holds for the merged column, whatever the others say.
            known.serverOnly = known.serverOnly || c.serverOnly;
            known.readOnly = known.readOnly || c.readOnly;
            // The first default that is not empty wins. A later, different one is dropped without
            // an error.
            if (known.defaultValue.isEmpty())
                known.defaultValue = c.defaultValue;
            // The live value follows the same rule as the default: the first area to give one
            // keeps it.
            if (!known.liveValue)
                known.liveValue = c.liveValue;
        }
        // In a one-row table areas may each supply different columns of the row, so values are
        // merged column by column. Sample and initial rows keep separate area maps, because the
        // same column may come from different areas in the two.
        if (merged.singleRow) {
            if (!mergeSingleRow(merged.name, d.area, t.sampleRows, &merged.sampleRows, &sampleValueArea, error)
                || !mergeSingleRow(merged.name, d.area, t.initialRows, &merged.initialRows, &initialValueArea,
                                   error))
                return false;
        } else {
            // Rows of a many-row table are not merged: one area may supply the sample rows and
            // one, perhaps another, the initial rows. A second supplier is an error even if its
            // rows are the same.
            if (!t.sampleRows.isEmpty()) {
                if (hasSamples) {
                    *error = QStringLiteral("the sample rows of table %1 come from %2, %3 gives rows too")
                                 .arg(merged.name, areaName(sampleArea), areaName(d.area));
                    return false;
                }
                hasSamples = true;
                sampleArea = d.area;
                merged.sampleRows = t.sampleRows;
            }
            if (!t.initialRows.isEmpty()) {
                if (hasInitial) {
                    *error = QStringLiteral("the initial rows of table %1 come from %2, %3 gives rows too")
                                 .arg(merged.name, areaName(initialArea), areaName(d.area));
                    return false;
                }
                hasInitial = true;
                initialArea = d.area;
                merged.initialRows = t.initialRows;
            }
        }
        // Table flags add up like the column flags. Checks and actions are joined in declaration
        // order, which is also the order they run in.
        merged.refreshOnOpen = merged.refreshOnOpen || t.refreshOnOpen;
        merged.serverOnly = merged.serverOnly || t.serverOnly;
        merged.valueChecks += t.valueChecks;
        merged.afterDelete += t.afterDelete;
        merged.afterInsert += t.afterInsert;
    }
    *out = merged;
    return true;
}

} // namespace

// A constructor cannot return an error, so a table conflict found while the installers run is kept
// in m_startError and reported by open(). The log names set here stand until a facts file or
// setLogNames() replaces them.
SimEngine::SimEngine()
    : m_startTime(QDateTime::currentDateTimeUtc())
    , m_logNames(SimBuiltins::logNames())
{
    SimBuiltins::install(*this);
    SimAuthTypes::install(*this);
    installSections(*this);
}

SimEngine::~SimEngine() = default;

// Order matters here: declaration faults are reported before a path is set or the store is opened,
// the tables are created once the store is open, and the facts are read last so that they replace
// the built-in values.
bool SimEngine::open(const QString &dataDir, QString *error)
{
    if (const QString fault = startError(); !fault.isEmpty()) {
        if (error)
            *error = fault;
        return false;
    }
    // Both factsPath() and the sample folder are built on this path. It is made absolute so that
    // they do not depend on a later change of the working directory.
    m_dataPath = QDir(dataDir).absolutePath();
    m_databasePath = QDir(dataDir).filePath(QStringLiteral("adminsim.sqlite"));
    if (!m_store.open(m_databasePath, error))
        return false;
    m_open = true;
    const QList<SimTable> tables = m_catalogue.tables();
    for (const SimTable &t : tables) {
        if (!createTable(t, error))
            return false;
    }
    return loadFacts(error);
}

// Stays empty until open() has set the data path.
QString SimEngine::factsPath() const
{
    return m_dataPath.isEmpty() ? QString() : m_dataPath + QStringLiteral("/facts.json");
}

// Takes the capabilities and log names from the facts file. A missing file is no error and leaves
// the present values, as on the first start with a new data folder.
bool SimEngine::loadFacts(QString *error)
{
    QFile file(factsPath());
    if (!file.exists())
        return true;
    QJsonParseError parse{};
    const QJsonDocument doc =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &parse) : QJsonDocument();
    // A file that cannot be opened, text that is not JSON, and JSON whose top level is an array
    // all end here, since none of them yields an object.
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("cannot read the server facts %1").arg(file.fileName());
        return false;
    }
    const QJsonObject facts = doc.object();
    // A value that is not an array gives an empty list, and an entry that is not a string gives an
    // empty name.
    const auto names = [&facts](const char *key) {
        QStringList out;
        for (const QJsonValue &v : facts.value(QLatin1StringView(key)).toArray())
            out.append(v.toString());
        return out;
    };
    QMutexLocker lock(&m_mutex);
    // A key that is absent keeps the current list, while a key with an empty list clears it:
    // {"logs":[]} leaves no log names but does not touch the capabilities.
    if (facts.contains(QLatin1StringView("capabilities")))
        m_capabilities = names("capabilities");
    if (facts.contains(QLatin1StringView("logs")))
        m_logNames = names("logs");
    return true;
}

// Writes the facts that loadFacts() reads back. Before open() it does nothing, so values set
// earlier stay in memory and give way to a facts file found later. It takes m_mutex itself, so
// callers leave their own locked block first.
void SimEngine::saveFacts()
{
    if (!m_open)
        return;
    QJsonObject facts;
    {
        QMutexLocker lock(&m_mutex);
        facts.insert(QStringLiteral("capabilities"), QJsonArray::fromStringList(m_capabilities));
        facts.insert(QStringLiteral("logs"), QJsonArray::fromStringList(m_logNames));
    }
    // QSaveFile writes to a temporary file and replaces the real one on commit(), so a failed
    // write leaves the previous facts readable.
    QSaveFile file(factsPath());
    // The failure is logged rather than returned. The lock is already released here, which log()
    // needs because it takes the same mutex.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(facts).toJson()) < 0 || !file.commit())
        log(QStringLiteral("cannot store the server facts in %1").arg(file.fileName()));
}

// Brings the store in line with the table and gives it its initial rows when it holds none. Runs
// for each table during open(), and for a table added while the engine is open.
bool SimEngine::createTable(const SimTable &table, QString *error)
{
    QStringList notes;
    if (!m_store.ensureTable(table, error, &notes))
        return false;
    for (const QString &note : std::as_const(notes))
        log(note);
    // A table marked refreshOnOpen is emptied so that the initial rows replace what an earlier run
    // left. Without initial rows it is not emptied, as there would be nothing to put back.
    if (table.refreshOnOpen && !table.initialRows.isEmpty() && m_store.remove(table, {}).code) {
        if (error)
            *error = QStringLiteral("cannot refresh table %1").arg(table.name);
        return false;
    }
    // Rows already present are kept and not mixed with the initial ones. For a count, the
    // outcome's changes field holds the number of rows found.
    if (table.initialRows.isEmpty() || m_store.count(table, {}).changes > 0)
        return true;
    return fillRows(table, table.initialRows, error);
}

namespace {

// Parsed password forms by their original text, so that a password repeated in many fixture rows
// is parsed once. A reused form also carries the same stored record into each of those rows.
struct SamplePasswords
{
    QMutex mutex;
    QHash<QString, SimPasswords::Parsed> forms;
};

// The static is created on first use and shared by the engines of the process, which is why it has
// a mutex of its own instead of relying on m_mutex.
SamplePasswords &samplePasswords()
{
    static SamplePasswords passwords;
    return passwords;
}

} // namespace

// Inserts fixture rows without value checks or insert actions. Rows go in one at a time, so those
// before a failing row stay in the table.
bool SimEngine::fillRows(const SimTable &table, const QList<SimTable::Row> &rows, QString *error)
{
    SamplePasswords &known = samplePasswords();
    // The lock is held for the whole fill, because insertPairs() reads and extends the cached
    // forms. The mutex is not recursive, which works since an unchecked insert runs no action that
    // could start another fill.
    QMutexLocker lock(&known.mutex);
    for (const SimTable::Row &row : rows) {
        QList<SimStatement::Pair> pairs;
        // Cell texts are passed as quoted literals, so they go through the same conversion as
        // values in a client statement.
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            pairs.append({it.key(), {SimStatement::Literal::Form::Quoted, it.value(), {}}});
        const SimResult r = insertPairs(table, pairs, false, &known.forms);
        if (!r.ok()) {
            if (error)
                *error = QStringLiteral("cannot fill table %1 (%2)").arg(table.name).arg(r.code);
            return false;
        }
    }
    return true;
}

// The area is attached to the declarations and sample steps that follow, so it has to be set
// before them. It also decides which earlier entry a repeated one replaces.
void SimEngine::setDeclaringArea(const QString &area)
{
    QMutexLocker lock(&m_mutex);
    m_declaringArea = area;
}

QString SimEngine::declaringArea() const
{
    QMutexLocker lock(&m_mutex);
    return m_declaringArea;
}

// Empty unless a declaration conflicted with another. open() refuses to start while it is not
// empty.
QString SimEngine::startError() const
{
    QMutexLocker lock(&m_mutex);
    return m_startError;
}

// Records what the current area says about a table and puts the merge over the areas into the
// catalogue.
bool SimEngine::declareTable(const SimTable &table, QString *error)
{
    SimTable merged;
    {
        QMutexLocker lock(&m_mutex);
        QList<Declaration> declarations = m_declarations.value(table.name.toLower());
        // An area has one declaration per table, so declaring again replaces its earlier one. The
        // edit is made on a copy, and a refused merge leaves the recorded declarations as they
        // were.
        auto own = std::find_if(declarations.begin(), declarations.end(),
                                [this](const Declaration &d) { return d.area == m_declaringArea; });
        if (own != declarations.end())
            own->table = table;
        else
            declarations.append({m_declaringArea, table});
        QString why;
        if (!mergeDeclarations(declarations, &merged, &why)) {
            // The first conflict is the one open() reports. Later conflicts reach just their own
            // caller.
            if (m_startError.isEmpty())
                m_startError = why;
            if (error)
                *error = why;
            return false;
        }
        m_declarations.insert(table.name.toLower(), declarations);
    }
    // Called after the lock is released, because on an open engine addTable() may create the table
    // and log notes, and log() takes m_mutex.
    return addTable(merged, error);
}

// A step with the same area and name is replaced in its place, so the running order of the steps
// stays the same.
void SimEngine::addSampleStep(const QString &name, const SampleStep &step)
{
    QMutexLocker lock(&m_mutex);
    for (Step &s : m_sampleSteps) {
        if (s.area == m_declaringArea && s.name == name) {
            s.run = step;
            return;
        }
    }
    m_sampleSteps.append({m_declaringArea, name, step});
}

// Before open() the catalogue entry is enough, since open() creates the tables it finds there.
// Afterwards the table is created and filled right away.
bool SimEngine::addTable(const SimTable &table, QString *error)
{
    if (!m_catalogue.add(table, error))
        return false;
    return !m_open || createTable(table, error);
}

void SimEngine::addProcedure(const SimProcedure &procedure)
{
    m_procedures.add(procedure);
}

// Takes the table out of the catalogue alone. The recorded declarations stay, so a later
// declareTable() for this name merges with them.
bool SimEngine::removeTable(const QString &name)
{
    return m_catalogue.remove(name);
}

bool SimEngine::removeProcedure(const QString &name)
{
    return m_procedures.remove(name);
}

// Puts the table back to its initial rows, or leaves it empty when it has none. Sample rows return
// through fillSampleData() alone.
bool SimEngine::resetTable(const QString &name, QString *error)
{
    if (!clearTable(name, error))
        return false;
    const SimTable table = *m_catalogue.table(name);
    return fillRows(table, table.initialRows, error);
}

// Empties the table directly in the store, so the table's delete actions do not run. An empty
// condition list selects every row.
bool SimEngine::clearTable(const QString &name, QString *error)
{
    const std::optional<SimTable> table = m_catalogue.table(name);
    if (!table || !m_open) {
        if (error)
            *error = QStringLiteral("no table %1").arg(name);
        return false;
    }
    if (m_store.remove(*table, {}).code) {
        if (error)
            *error = QStringLiteral("cannot empty table %1").arg(name);
        return false;
    }
    return true;
}

// Sets the given columns in every row of the table. It is meant for fixtures: value checks and the
// read-only and server-only marks, which bind a client, are not consulted.
bool SimEngine::updateRows(const QString &name, const SimTable::Row &values, QString *error)
{
    const std::optional<SimTable> table = m_catalogue.table(name);
    if (!table || !m_open) {
        if (error)
            *error = QStringLiteral("no table %1").arg(name);
        return false;
    }
    QList<SimStatement::Pair> pairs;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        pairs.append({it.key(), {SimStatement::Literal::Form::Quoted, it.value(), {}}});
    QList<SimStore::Assignment> assigned;
    int code = assignments(*table, pairs, &assigned);
    if (!code)
        code = m_store.update(*table, assigned, {}).code;
    if (code && error)
        *error = QStringLiteral("cannot update table %1 (%2)").arg(name).arg(code);
    return code == 0;
}

// Adds a single row by way of fillRows(), so columns left out get their defaults and neither
// checks nor insert actions run.
bool SimEngine::insertRow(const QString &name, const SimTable::Row &row, QString *error)
{
    const std::optional<SimTable> table = m_catalogue.table(name);
    if (!table || !m_open) {
        if (error)
            *error = QStringLiteral("no table %1").arg(name);
        return false;
    }
    return fillRows(*table, {row}, error);
}

// Deletes the rows that match, without running delete actions. An empty set of conditions deletes
// every row. The count in *removed is written on success alone.
bool SimEngine::removeRows(const QString &name, const SimTable::Row &where, qint64 *removed, QString *error)
{
    const std::optional<SimTable> table = m_catalogue.table(name);
    if (!table || !m_open) {
        if (error)
            *error = QStringLiteral("no table %1").arg(name);
        return false;
    }
    QList<SimStatement::Pair> pairs;
    for (auto it = where.cbegin(); it != where.cend(); ++it)
        pairs.append({it.key(), {SimStatement::Literal::Form::Quoted, it.value(), {}}});
    QList<SimStore::Term> terms;
    int code = conditions(*table, pairs, &terms);
    SimStore::Outcome o;
    if (!code) {
        o = m_store.remove(*table, terms);
        code = o.code;
    }
    if (code) {
        if (error)
            *error = QStringLiteral("cannot remove rows of table %1 (%2)").arg(name).arg(code);
        return false;
    }
    if (removed)
        *removed = o.changes;
    return true;
}

// Loads the sample rows, then the sample facts, then runs the sample steps. Calling it again does
// not double the rows, but the steps run each time.
bool SimEngine::fillSampleData(QString *error)
{
    if (!m_open) {
        if (error)
            *error = QStringLiteral("the database is not open");
        return false;
    }
    const QList<SimTable> tables = m_catalogue.tables();
    for (const SimTable &table : tables) {
        // A table that already holds rows is left alone, whether they are initial rows or come
        // from an earlier run.
        if (table.sampleRows.isEmpty() || m_store.count(table, {}).changes > 0)
            continue;
        if (!fillRows(table, table.sampleRows, error))
            return false;
    }
    QList<Step> steps;
    {
        QMutexLocker lock(&m_mutex);
        // Sample facts fill empty lists and do not replace values set before.
        if (m_capabilities.isEmpty())
            m_capabilities = SimBuiltins::sampleCapabilities();
        if (m_clusterMembers.isEmpty())
            m_clusterMembers = SimBuiltins::sampleClusterMembers();
        // The steps are copied so that they run without the lock. A step may then call back into
        // the engine.
        steps = m_sampleSteps;
    }
    // Stores the capabilities just filled in. Cluster members are not part of the facts file.
    saveFacts();
    const SimSampleFolder folder(m_dataPath);
    for (const Step &step : std::as_const(steps)) {
        QString why;
        // An empty step function is skipped. The first failing step ends the run, and what earlier
        // steps and the tables wrote stays.
        if (step.run && !step.run(folder, &why)) {
            if (error)
                *error = QStringLiteral("sample step %1 of %2: %3").arg(step.name, areaName(step.area), why);
            return false;
        }
    }
    return true;
}

std::optional<SimProcedure> SimEngine::procedure(const QString &name) const
{
    return m_procedures.find(name);
}

// Seconds since the epoch on the simulated clock: with an offset of 3600 the engine is one hour
// ahead of the system. currentTime() applies the same offset, so the two agree.
qint64 SimEngine::now() const
{
    return QDateTime::currentSecsSinceEpoch() + m_clockOffset.load();
}

QDateTime SimEngine::currentTime() const
{
    return QDateTime::currentDateTimeUtc().addSecs(m_clockOffset.load());
}

void SimEngine::setClockOffset(qint64 seconds)
{
    m_clockOffset = seconds;
}

qint64 SimEngine::clockOffset() const
{
    return m_clockOffset.load();
}

void SimEngine::setUpdateNotifier(UpdateNotifier notifier)
{
    QMutexLocker lock(&m_mutex);
    m_notifier = std::move(notifier);
}

// Returns what the notifier returns, or 0 when none is set. The copy lets the notifier run without
// the lock, even if another thread replaces it meanwhile.
int SimEngine::notifyUpdate(qint8 logId, quint32 stamp, quint32 lines)
{
    UpdateNotifier notifier;
    {
        QMutexLocker lock(&m_mutex);
        notifier = m_notifier;
    }
    return notifier ? notifier(logId, stamp, lines) : 0;
}

void SimEngine::setLoginObserver(LoginObserver observer)
{
    QMutexLocker lock(&m_mutex);
    m_loginObserver = std::move(observer);
}

// Passes a login result to the observer and keeps nothing itself. Without an observer the call has
// no effect.
void SimEngine::noteLogin(const QString &user, const QString &peer, bool accepted)
{
    LoginObserver observer;
    {
        QMutexLocker lock(&m_mutex);
        observer = m_loginObserver;
    }
    if (observer)
        observer(user, peer, accepted);
}

void SimEngine::setStatementObserver(StatementObserver observer)
{
    QMutexLocker lock(&m_mutex);
    m_statementObserver = std::move(observer);
}

// Makes selects show a fixed value for a column in place of the stored one. Conditions still
// compare with the stored value, and the stored rows do not change.
bool SimEngine::setAnswerOverride(const QString &tableName, const QString &column, const QString &value,
                                  QString *error)
{
    const std::optional<SimTable> table = m_catalogue.table(tableName);
    const int index = table ? table->columnIndex(column) : -1;
    if (index < 0) {
        if (error)
            *error = QStringLiteral("no column %1 in table %2").arg(column, tableName);
        return false;
    }
    const int type = table->columns.at(index).type;
    QVariant stored;
    // Password columns cannot be overridden. Other values must convert to the column type, so that
    // run() can treat an override like a value read from the store.
    if (type == TinyDBPwd
        || !SimValues::fromLiteral(type, {SimStatement::Literal::Form::Quoted, value, {}}, &stored)) {
        if (error)
            *error = QStringLiteral("\"%1\" is no value of column %2").arg(value, column);
        return false;
    }
    QMutexLocker lock(&m_mutex);
    // Overrides are kept by lower-case table name and column index, the same pair that run() uses
    // to look them up.
    m_overrides[table->name.toLower()].insert(index, stored);
    return true;
}

// Drops the overrides of every column of the table at once.
void SimEngine::clearAnswerOverrides(const QString &table)
{
    QMutexLocker lock(&m_mutex);
    m_overrides.remove(table.toLower());
}

void SimEngine::setLogSink(std::function<void(const QString &)> sink)
{
    QMutexLocker lock(&m_mutex);
    m_logSink = std::move(sink);
}

// The sink is called after the lock is released, so it may use the engine itself. Code that holds
// m_mutex must release it before logging.
void SimEngine::log(const QString &line)
{
    std::function<void(const QString &)> sink;
    {
        QMutexLocker lock(&m_mutex);
        sink = m_logSink;
    }
    if (sink)
        sink(line);
    else
        std::fprintf(stderr, "adminsim: %s\n", line.toUtf8().constData());
}

QList<SimEngine::Alert> SimEngine::alerts() const
{
    QMutexLocker lock(&m_mutex);
    return m_alerts;
}

void SimEngine::setAlerts(const QList<Alert> &alerts)
{
    QMutexLocker lock(&m_mutex);
    m_alerts = alerts;
}

SimEngine::UpdateInfo SimEngine::updateInfo() const
{
    QMutexLocker lock(&m_mutex);
    return m_updateInfo;
}

void SimEngine::setUpdateInfo(const UpdateInfo &info)
{
    QMutexLocker lock(&m_mutex);
    m_updateInfo = info;
}

QStringList SimEngine::capabilities() const
{
    QMutexLocker lock(&m_mutex);
    return m_capabilities;
}

// The new list is in memory first and then written to the facts file. A failed write is logged and
// the list stays in effect until the engine ends.
void SimEngine::setCapabilities(const QStringList &names)
{
    {
        QMutexLocker lock(&m_mutex);
        m_capabilities = names;
    }
    // Comes after the locked block, because saveFacts() takes the same mutex.
    saveFacts();
}

QList<SimEngine::ClusterMember> SimEngine::clusterMembers() const
{
    QMutexLocker lock(&m_mutex);
    return m_clusterMembers;
}

// Held in memory alone: saveFacts() does not write the members, so they have to be set again after
// a restart.
void SimEngine::setClusterMembers(const QList<ClusterMember> &members)
{
    QMutexLocker lock(&m_mutex);
    m_clusterMembers = members;
}

QStringList SimEngine::logNames() const
{
    QMutexLocker lock(&m_mutex);
    return m_logNames;
}

// Works like setCapabilities(): the list is replaced under the lock and stored after it.
void SimEngine::setLogNames(const QStringList &names)
{
    {
        QMutexLocker lock(&m_mutex);
        m_logNames = names;
    }
    saveFacts();
}

// For callers that want the rows in the result. Without a wire target, run() takes the path that
// returns rows as variants.
SimResult SimEngine::execute(const SimSession &session, QByteArrayView statement)
{
    return execute(session, statement, nullptr);
}

// Parses, runs and logs one statement. When wire is given, run() may place a finished reply there
// and leave the rows of the result empty.
SimResult SimEngine::execute(const SimSession &session, QByteArrayView statement, std::optional<SimReply> *wire)
{
    const QString who = QStringLiteral("session %1 user %2").arg(session.id).arg(session.user);
    SimStatement st;
    // An unparsable statement ends here, so the statement observer does not hear of it. The log
    // line leaves out the statement text.
    if (!SimParser::parse(statement, &st)) {
        log(who + QLatin1StringView(" unparsable statement: 400"));
        return SimResult::error(TinyDBErrParse);
    }
    for (const SimStatement::Pair &opt : std::as_const(st.controls)) {
        if (!isKnownControl(opt.name))
            log(who + QLatin1StringView(" unknown control ") + opt.name);
    }
    SimResult r = run(session, st, false, wire);
    log(who + u' ' + st.kindName() + u' ' + st.target
        + (r.ok() ? QString() : QStringLiteral(": %1").arg(r.code))
        + (r.text.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(r.text)));
    StatementObserver observer;
    {
        QMutexLocker lock(&m_mutex);
        observer = m_statementObserver;
    }
    // The observer gets the parsed statement and the result. For an answer already in wire form
    // the result has columns and a count but no rows.
    if (observer)
        observer(session, st, r);
    return r;
}

// Turns name and value pairs into store terms, one per pair and in the same order. On an error the
// terms built so far stay in the list, so callers must not use it after a nonzero code.
int SimEngine::conditions(const SimTable &table, const QList<SimStatement::Pair> &pairs,
                          QList<SimStore::Term> *terms) const
{
    for (const SimStatement::Pair &p : pairs) {
        const int index = table.columnIndex(p.name);
        if (index < 0)
            return TinyDBErrColumnNotFound;
        const int type = table.columns.at(index).type;
        QVariant value;
        if (type == TinyDBPwd) {
            // A password compares as a select shows it ('' or the marker).
            if (p.value.form == SimStatement::Literal::Form::List)
                return TinyDBErrIllegal;
            value = p.value.text;
        } else if (!SimValues::fromLiteral(type, p.value, &value)) {
            return TinyDBErrIllegal;
        }
        if (SimValues::isNumeric(type) && value.isNull())
            value = qint64(0); // null goes out as 0, so '' and 0 select the same rows
        terms->append({index, value});
    }
    return TinyDBOk;
}

// Turns name and value pairs into store assignments and returns the first error found. A non-null
// samplePasswords must be guarded by the caller's lock, as in fillRows().
int SimEngine::assignments(const SimTable &table, const QList<SimStatement::Pair> &pairs,
                           QList<SimStore::Assignment> *out, PasswordForms *samplePasswords) const
{
    QSet<int> seen;
    for (const SimStatement::Pair &p : pairs) {
        const int index = table.columnIndex(p.name);
        if (index < 0)
            return TinyDBErrColumnNotFound;
        // Columns are compared by index. One named twice is refused, because it would be unclear
        // which value counts.
        if (seen.contains(index))
            return TinyDBErrIllegal;
        seen.insert(index);
        const int type = table.columns.at(index).type;
        SimStore::Assignment a;
        a.column = index;
        if (type == TinyDBPwd) {
            if (p.value.form == SimStatement::Literal::Form::List)
                return TinyDBErrIllegal;
            SimPasswords::Parsed parsed;
            // Without a cache the iterator is a plain default that must not be compared. The test
            // below asks for the cache first, so it never is.
            const auto known = samplePasswords ? samplePasswords->constFind(p.value.text)
                                               : PasswordForms::const_iterator();
            if (samplePasswords && known != samplePasswords->cend()) {
                parsed = *known;
            } else {
                if (!SimPasswords::parse(p.value.text, &parsed))
                    return TinyDBErrPasswordFormat;
                if (samplePasswords)
                    samplePasswords->insert(p.value.text, parsed);
            }
            // Clear stores an empty value and Store a new record. KeepStored hands over the method
            // alone with keepPassword set, which tells later steps that the password itself does
            // not change.
            switch (parsed.action) {
            case SimPasswords::Action::Clear: a.value = QString(); break;
            case SimPasswords::Action::Store: a.value = parsed.record; break;
            case SimPasswords::Action::KeepStored:
                a.value = parsed.method;
                a.keepPassword = true;
                break;
            }
        } else if (!SimValues::fromLiteral(type, p.value, &a.value)) {
            return TinyDBErrIllegal;
        }
        out->append(a);
    }
    return TinyDBOk;
}

// Completes a row with defaults, checks it if asked, and inserts it. The flag checked is set for
// client statements and off for fixtures, where neither checks nor insert actions run.
SimResult SimEngine::insertPairs(const SimTable &table, const QList<SimStatement::Pair> &pairs, bool checked,
                                 PasswordForms *samplePasswords)
{
    QList<SimStore::Assignment> values;
    if (const int code = assignments(table, pairs, &values, samplePasswords))
        return SimResult::error(code);
    // Columns the statement leaves out get their catalogue default.
    QSet<int> given;
    for (const SimStore::Assignment &a : std::as_const(values))
        given.insert(a.column);
    for (int i = 0; i < table.columns.size(); ++i) {
        if (given.contains(i))
            continue;
        const SimColumnDef &c = table.columns.at(i);
        SimStore::Assignment a;
        a.column = i;
        // A password left out becomes empty without being parsed. Other defaults are converted
        // like quoted values, so a default that does not fit its type fails the insert.
        if (c.type == TinyDBPwd) {
            a.value = QString();
        } else if (!SimValues::fromLiteral(c.type, {SimStatement::Literal::Form::Quoted, c.defaultValue, {}},
                                           &a.value)) {
            return SimResult::error(TinyDBErrIllegal);
        }
        values.append(a);
    }
    SimTable::Change change;
    // The change record serves the checks and the insert actions, so it is built just when there
    // is one to read it.
    if (checked && (!table.valueChecks.isEmpty() || !table.afterInsert.isEmpty())) {
        // The name lookup cannot fail here, because assignments() has already refused unknown
        // columns. The catalogue spelling is passed on instead of the client's.
        for (const SimStatement::Pair &p : pairs)
            change.columns.append(table.columns.at(table.columnIndex(p.name)).name);
        for (const SimStore::Assignment &a : std::as_const(values)) {
            const SimColumnDef &c = table.columns.at(a.column);
            // A new row has no password to keep, so KeepStored shows as an empty cell to the
            // checks.
            change.newRow.insert(c.name, SimValues::toCell(c.type, a.keepPassword ? QVariant(QString()) : a.value));
        }
        // The first check that objects ends the insert before the store is touched. Its code and
        // text go to the client.
        for (const SimTable::ValueCheck &check : table.valueChecks) {
            const SimTable::Verdict v = check(change);
            if (v.code) {
                SimResult r = SimResult::error(v.code);
                r.text = v.text;
                return r;
            }
        }
    }
    SimResult r;
    r.cmd = 'i';
    if (!checked || table.afterInsert.isEmpty()) {
        const SimStore::Outcome o = m_store.insert(table, values);
        if (o.code)
            return SimResult::error(o.code, o.syserr);
        r.affected = o.changes;
        return r;
    }
    // The insert and its actions share one transaction. The lambda reports failure by its return
    // value, and r, captured by reference, brings the code and text out to the caller.
    m_store.transaction([&]() -> int {
        const SimStore::Outcome o = m_store.insert(table, values);
        if (o.code) {
            r = SimResult::error(o.code, o.syserr);
            return o.code;
        }
        // The actions run after the insert and receive the complete row, defaults included.
        for (const SimTable::InsertAction &action : table.afterInsert) {
            if (const int code = action(change.newRow)) {
                r = SimResult::error(code);
                r.text = QStringLiteral("the action after inserting a row failed");
                return code;
            }
        }
        r.affected = o.changes;
        return 0;
    });
    return r;
}

// Pairs stored values with column names by position. The values must therefore have been selected
// for the columns 0, 1, 2 and so on, as update() and remove() do. The shorter of the two lists
// sets the limit.
QVariantMap SimEngine::cells(const SimTable &table, const QVariantList &stored)
{
    QVariantMap row;
    for (int i = 0; i < table.columns.size() && i < stored.size(); ++i)
        row.insert(table.columns.at(i).name, SimValues::toCell(table.columns.at(i).type, stored.at(i)));
    return row;
}

// Writes the same assignments to every matching row. setColumns tells the checks which columns the
// statement names.
SimResult SimEngine::update(const SimTable &table, const QList<SimStore::Assignment> &values,
                            const QList<SimStore::Term> &where, const QStringList &setColumns)
{
    SimResult r;
    r.cmd = 'u';
    // Without checks the old rows are not needed, so the store updates them directly.
    if (table.valueChecks.isEmpty()) {
        const SimStore::Outcome o = m_store.update(table, values, where);
        if (o.code)
            return SimResult::error(o.code, o.syserr);
        r.affected = o.changes;
        return r;
    }
    // cells() matches by position, so the full column list is read in catalogue order.
    QList<int> all;
    for (int i = 0; i < table.columns.size(); ++i)
        all.append(i);
    // The rows are read, checked and written in one unit, so that no other
    // session changes them in between.
    m_store.transaction([&]() -> int {
        QList<QVariantList> stored;
        if (const SimStore::Outcome o = m_store.select(table, all, where, &stored); o.code) {
            r = SimResult::error(o.code, o.syserr);
            return o.code;
        }
        for (const QVariantList &row : std::as_const(stored)) {
            SimTable::Change change;
            change.columns = setColumns;
            change.oldRow = cells(table, row);
            // The new row starts as a copy of the old one, so a check sees unchanged columns as
            // well.
            change.newRow = *change.oldRow;
            for (const SimStore::Assignment &a : values) {
                const SimColumnDef &c = table.columns.at(a.column);
                // The old cell stays in the new row, since a kept password does not change.
                if (a.keepPassword)
                    continue;
                change.newRow.insert(c.name, SimValues::toCell(c.type, a.value));
            }
            // Writing starts after the last row has passed. If three rows match and the second is
            // refused, none of the three is written.
            for (const SimTable::ValueCheck &check : table.valueChecks) {
                const SimTable::Verdict v = check(change);
                if (v.code) {
                    r = SimResult::error(v.code);
                    r.text = v.text;
                    return v.code;
                }
            }
        }
        const SimStore::Outcome o = m_store.update(table, values, where);
        if (o.code) {
            r = SimResult::error(o.code, o.syserr);
            return o.code;
        }
        r.affected = o.changes;
        return 0;
    });
    return r;
}

// Deletes the matching rows and then runs the table's delete actions, which get the values of each
// deleted row.
SimResult SimEngine::remove(const SimTable &table, const QList<SimStore::Term> &where)
{
    SimResult r;
    r.cmd = 'd';
    if (table.afterDelete.isEmpty()) {
        const SimStore::Outcome o = m_store.remove(table, where);
        if (o.code)
            return SimResult::error(o.code, o.syserr);
        r.affected = o.changes;
        return r;
    }
    QList<int> all;
    for (int i = 0; i < table.columns.size(); ++i)
        all.append(i);
    m_store.transaction([&]() -> int {
        // The rows are read before they are deleted, because the actions need their values and
        // could not get them afterwards.
        QList<QVariantList> stored;
        if (const SimStore::Outcome o = m_store.select(table, all, where, &stored); o.code) {
            r = SimResult::error(o.code, o.syserr);
            return o.code;
        }
        const SimStore::Outcome o = m_store.remove(table, where);
        if (o.code) {
            r = SimResult::error(o.code, o.syserr);
            return o.code;
        }
        // The actions run after the delete, so the table no longer holds the rows when an action
        // looks at it. The first failing action ends the loop.
        for (const QVariantList &row : std::as_const(stored)) {
            const QVariantMap deleted = cells(table, row);
            for (const SimTable::DeleteAction &action : table.afterDelete) {
                if (const int code = action(deleted)) {
                    r = SimResult::error(code);
                    r.text = QStringLiteral("the action after deleting a row failed");
                    return code;
                }
            }
        }
        r.affected = o.changes;
        return 0;
    });
    return r;
}

// Carries out a parsed statement. The flag direct is set for the program's own reads through
// rows(): it lifts the server-only and read-only rules and shows directory rows whether active or
// not. The gates come first, then one branch per kind of statement.
SimResult SimEngine::run(const SimSession &session, const SimStatement &st, bool direct,
                         std::optional<SimReply> *wire)
{
    // Procedures are not in the table catalogue. call() does its own check of the session's
    // rights.
    if (st.kind == SimStatement::Kind::Call)
        return call(session, st);
    // Rights are tested before the table is looked up, so a session without write access gets the
    // same answer whether or not the table exists.
    if (st.isWrite() && !session.canWrite())
        return SimResult::error(TinyDBErrAccessDenied);
    const std::optional<SimTable> found = m_catalogue.table(st.target);
    if (!found)
        return SimResult::error(TinyDBErrTableNotFound);
    // The optional holds its own copy of the table, so the reference stays valid if the catalogue
    // changes while the statement runs.
    const SimTable &table = *found;
    // The console never touches a server-only table: not even a column
    // name of it is checked for a client.
    if (!direct && table.serverOnly)
        return SimResult::error(TinyDBErrIllegal);

    // This also proves that each condition names a known column, which marked() below relies on
    // when it indexes without a test.
    QList<SimStore::Term> where;
    if (const int code = conditions(table, st.conditions, &where))
        return SimResult::error(code);
    // The directory controls: ProviderID=n addresses the rows of that
    // provider (0: the local ones).
    const int sourceColumn = table.columnIndex(QStringLiteral("$RowSource"));
    const int activeColumn = table.columnIndex(QStringLiteral("$RowActive"));
    // Returns the first control with this name. An absent control gives nullopt, which differs
    // from a present one with value 0. Text that is not a number reads as 0.
    const auto control = [&st](const char *name) -> std::optional<qint64> {
        for (const SimStatement::Pair &opt : st.controls) {
            if (opt.name.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0)
                return opt.value.text.trimmed().toLongLong();
        }
        return std::nullopt;
    };
    const std::optional<qint64> provider = control("ProviderID");
    // ProviderID=2 adds the condition $RowSource = 2. An insert addresses no existing rows, so the
    // control has no effect there.
    if (provider && sourceColumn >= 0 && st.kind != SimStatement::Kind::Insert)
        where.append({sourceColumn, *provider});

    // Nor does it read or set a server-only column (not even through a
    // condition, whose count of changed rows would tell its value) or set a
    // read-only one.
    const auto marked = [&table](const QList<SimStatement::Pair> &pairs, bool SimColumnDef::*mark) {
        return std::any_of(pairs.cbegin(), pairs.cend(), [&](const SimStatement::Pair &p) {
            return table.columns.at(table.columnIndex(p.name)).*mark;
        });
    };
    if (!direct) {
        if (marked(st.conditions, &SimColumnDef::serverOnly))
            return SimResult::error(TinyDBErrIllegal);
        if ((st.kind == SimStatement::Kind::Insert || st.kind == SimStatement::Kind::Update)) {
            // The names are looked up before marked() uses their indexes, because assignments()
            // has not run yet at this point.
            for (const SimStatement::Pair &p : st.assignments) {
                if (table.columnIndex(p.name) < 0)
                    return SimResult::error(TinyDBErrColumnNotFound);
            }
            if (marked(st.assignments, &SimColumnDef::readOnly) || marked(st.assignments, &SimColumnDef::serverOnly))
                return SimResult::error(TinyDBErrIllegal);
        }
    }

    switch (st.kind) {
    case SimStatement::Kind::Select: {
        QList<int> columns;
        QList<int> marks; // positions of the client mark in the answer
        // A select of all columns leaves out server-only ones without a word, while naming one
        // outright is refused below.
        if (st.allColumns) {
            for (int i = 0; i < table.columns.size(); ++i) {
                if (direct || !table.columns.at(i).serverOnly)
                    columns.append(i);
            }
        } else {
            for (const QString &name : st.columns) {
                if (name == SimStatement::clientMark()) {
                    // The position counts the marks before it, as it refers to the finished
                    // answer. For a, mark, b, mark the sums are 1+0=1 and 2+1=3, and inserting at
                    // 1 and then at 3 gives that order again.
                    marks.append(columns.size() + marks.size());
                    continue;
                }
                const int index = table.columnIndex(name);
                if (index < 0)
                    return SimResult::error(TinyDBErrColumnNotFound);
                if (!direct && table.columns.at(index).serverOnly)
                    return SimResult::error(TinyDBErrIllegal);
                columns.append(index);
            }
        }
        // Directory rows not active yet: listed only with LDAPListInactive
        // = 1, and then alone.
        const bool directoryRows = sourceColumn >= 0 && activeColumn >= 0 && !direct;
        const bool inactiveOnly = directoryRows && control("LDAPListInactive").value_or(0) != 0;
        // This term also lets local rows through whose active value is 0. The row filter further
        // down drops them, since it needs a source other than 0 as well.
        if (inactiveOnly)
            where.append({activeColumn, qint64(0)});
        SimResult r;
        for (int index : std::as_const(columns)) {
            const SimColumnDef &c = table.columns.at(index);
            r.columns.append({c.name, c.type, c.key ? 1u : 0u});
        }
        // A copy, so the rows are read and converted without holding the lock.
        QMap<int, QVariant> overrides;
        {
            QMutexLocker lock(&m_mutex);
            overrides = m_overrides.value(table.name.toLower());
        }
        // An override or a live value has to replace what the store returns, which the direct path
        // to wire cells cannot do.
        const bool plain = std::none_of(columns.cbegin(), columns.cend(), [&](int index) {
            return overrides.contains(index) || table.columns.at(index).liveValue;
        });
        // The client mark takes the long way.
        if (wire && plain && marks.isEmpty()) {
            // Stored values only: each becomes its wire cell as it is read.
            QList<int> types;
            for (int index : std::as_const(columns))
                types.append(table.columns.at(index).type);
            SimWireRows out(types);
            // The directory columns follow the answer's, read for the choice
            // of rows alone.
            QList<int> read = columns;
            const int shown = int(columns.size());
            // The source lands at index shown and the active flag at shown+1. The wire rows know
            // just the answer's own types, so these two are not sent.
            if (directoryRows)
                read << sourceColumn << activeColumn;
            const SimStore::Outcome o =
                m_store.scan(table, read, where, [&](const SimStore::StoredRow &row) {
                    if (directoryRows) {
                        // A row is inactive when it comes from a provider and is not active:
                        // source 3 with active 0 is, source 0 with active 0 is a local row and is
                        // not. The row is kept when this matches what was asked for.
                        const bool inactive = row.integer(shown) != 0 && row.integer(shown + 1) == 0;
                        if (inactive != inactiveOnly)
                            return;
                    }
                    out.append(row);
                });
            if (o.code)
                return SimResult::error(o.code, o.syserr);
            r.affected = out.count();
            // The result stays ok so that handle() sends the error placed in wire instead of
            // building a reply from a result without rows.
            if (!out.ok()) {
                *wire = SimReply::error(TinyDBErrIllegal); // a value that cannot go out
                return r;
            }
            SimReply reply = SimReply::table(wireColumns(r.columns), {});
            out.moveInto(reply);
            *wire = std::move(reply);
            return r;
        }
        const qsizetype shown = columns.size();
        if (directoryRows)
            columns << sourceColumn << activeColumn;
        QList<QVariantList> stored;
        const SimStore::Outcome o = m_store.select(table, columns, where, &stored);
        if (o.code)
            return SimResult::error(o.code, o.syserr);
        if (directoryRows) {
            // Uses the same rule as the scan above, so both paths return the same rows. A change
            // to one must be made to the other.
            stored.removeIf([shown, inactiveOnly](const QVariantList &row) {
                const bool inactive = row.value(shown).toLongLong() != 0 && row.value(shown + 1).toLongLong() == 0;
                return inactive != inactiveOnly;
            });
            // The two helper columns go once the choice is made, from the rows and from the column
            // list alike, so that cells and columns match again.
            for (QVariantList &row : stored)
                row.resize(shown);
            columns.resize(shown);
        }
        // The stored rows become the cells in place: a large table is held
        // once, not twice.
        for (QVariantList &row : stored) {
            for (int i = 0; i < columns.size(); ++i) {
                const SimColumnDef &c = table.columns.at(columns.at(i));
                const auto given = overrides.constFind(columns.at(i));
                QVariant &cell = row[i];
                // An override comes before a live value, and that before the stored one. The live
                // value is asked for again for each row.
                cell = SimValues::toCell(c.type, given != overrides.cend() ? *given
                                                 : c.liveValue               ? c.liveValue()
                                                                             : std::move(cell));
            }
        }
        // The marks are inserted in ascending order after the cells are converted. Each later
        // position already allows for the earlier marks, and the new cells are null.
        for (int at : std::as_const(marks)) {
            r.columns.insert(at, {SimStatement::clientMark(), TinyDBInt, 0u});
            for (QVariantList &row : stored)
                row.insert(at, QVariant());
        }
        r.rows = std::move(stored);
        r.affected = r.rows.size();
        return r;
    }
    case SimStatement::Kind::SelectCount: {
        const SimStore::Outcome o = m_store.count(table, where);
        if (o.code)
            return SimResult::error(o.code, o.syserr);
        SimResult r;
        r.columns.append({QStringLiteral("count"), TinyDBInt, 0});
        // The number found is the content of the one answer row, so affected is 1 and not that
        // number.
        r.rows.append({QVariant(o.changes)});
        r.affected = 1;
        return r;
    }
    case SimStatement::Kind::Insert:
        // The value checks and insert actions are switched on for clients and off for direct use.
        return insertPairs(table, st.assignments, !direct);
    case SimStatement::Kind::Update: {
        QList<SimStore::Assignment> values;
        if (const int code = assignments(table, st.assignments, &values))
            return SimResult::error(code);
        if (values.isEmpty()) {
            // A directory row switched active (LdapActiveSet=1) or back
            // (LdapActiveReSet=1); otherwise accepted without effect.
            const bool set = control("LdapActiveSet").value_or(0) != 0;
            const bool reset = control("LdapActiveReSet").value_or(0) != 0;
            if ((set || reset) && activeColumn >= 0 && sourceColumn >= 0) {
                QList<QVariantList> found;
                // Just the source is read, to see whether the conditions reach a row that came
                // from a provider.
                if (const SimStore::Outcome o = m_store.select(table, {sourceColumn}, where, &found); o.code)
                    return SimResult::error(o.code, o.syserr);
                // A local row has nothing to switch.
                if (std::any_of(found.cbegin(), found.cend(),
                                [](const QVariantList &row) { return row.value(0).toLongLong() != 0; }))
                    return update(table, {{activeColumn, qint64(set ? 1 : 0), false}}, where,
                              {table.columns.at(activeColumn).name});
            }
            // An update that sets nothing still answers with the update letter, so the client gets
            // a normal completion and not a table.
            SimResult r;
            r.cmd = commandLetter(st.kind);
            return r;
        }
        QStringList setColumns;
        for (const SimStore::Assignment &a : std::as_const(values))
            setColumns.append(table.columns.at(a.column).name);
        return update(table, values, where, setColumns);
    }
    case SimStatement::Kind::Delete:
        return remove(table, where);
    // Calls left at the top of the method, so this case just completes the switch.
    case SimStatement::Kind::Call:
        break;
    }
    return SimResult::error(TinyDBErrParse);
}

// Runs a procedure once its existence, the session's rights and the arguments have been tested, in
// that order. A refused call does not reach the procedure.
SimResult SimEngine::call(const SimSession &session, const SimStatement &st)
{
    const std::optional<SimProcedure> proc = m_procedures.find(st.target);
    if (!proc || !proc->run)
        return SimResult::error(TinyDBErrFunctionNotFound);
    if (proc->writes && !session.canWrite())
        return SimResult::error(TinyDBErrCallDenied);
    QStringList args;
    for (const SimStatement::Literal &a : st.args) {
        // The form of a literal is lost when its text is copied, so a procedure that insists on
        // quoted arguments is checked here.
        if (proc->quotedArguments && a.form != SimStatement::Literal::Form::Quoted)
            return SimResult::error(TinyDBErrFunctionParams);
        args.append(a.text);
    }
    if (proc->checkArguments && !proc->checkArguments(args))
        return SimResult::error(TinyDBErrFunctionParams);
    SimResult r = proc->run(session, args);
    // Marks the answer as a table reply, whatever letter the procedure set. An error keeps its own
    // content.
    if (r.ok())
        r.cmd = 's';
    return r;
}

SimResult SimEngine::rows(const QString &tableName)
{
    return rows(tableName, {});
}

// Reads rows for the program itself, past the parser, the log and the statement observer.
// Server-only columns are included, and answer overrides apply as they do for a client. Without
// conditions it returns the whole table.
SimResult SimEngine::rows(const QString &tableName, const SimTable::Row &equal)
{
    SimSession internal;
    internal.user = QStringLiteral("(fixture)");
    internal.rights = 1; // read only
    SimStatement st;
    st.kind = SimStatement::Kind::Select;
    st.allColumns = true;
    st.target = tableName;
    for (auto it = equal.cbegin(); it != equal.cend(); ++it)
        st.conditions.append({it.key(), {SimStatement::Literal::Form::Quoted, it.value(), {}}});
    return run(internal, st, true);
}

// Checks a clear password against the stored record of one row. Each failure, from an unknown
// table to a wrong password, gives false, so the caller cannot tell them apart.
bool SimEngine::verifyPassword(const QString &tableName, const QMap<QString, QString> &keys,
                               const QString &column, const QString &plain)
{
    const std::optional<SimTable> table = m_catalogue.table(tableName);
    if (!table)
        return false;
    const int index = table->columnIndex(column);
    // Other column types hold no password record that could be verified.
    if (index < 0 || table->columns.at(index).type != TinyDBPwd)
        return false;
    QList<SimStatement::Pair> pairs;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        pairs.append({it.key(), {SimStatement::Literal::Form::Quoted, it.value(), {}}});
    QList<SimStore::Term> where;
    if (conditions(*table, pairs, &where))
        return false;
    QList<QVariantList> stored;
    // The keys must select exactly one row. With none or several there is no single record to
    // compare with.
    if (m_store.select(*table, {index}, where, &stored).code || stored.size() != 1)
        return false;
    // The record is read straight from the store, so an answer override cannot influence the
    // result.
    return SimPasswords::verify(stored.first().first().toString(), plain);
}

SimReply SimEngine::handle(const SimRequest &request)
{
    SimSession session;
    session.id = request.session;
    session.user = QString::fromStdString(request.user);
    session.rights = request.rights;
    std::optional<SimReply> wire;
    // The view points into the request text without copying it, so the request has to outlive this
    // call.
    SimResult result = execute(session, QByteArrayView(request.text.data(), qsizetype(request.text.size())), &wire);
    // A reply prepared during the scan is sent as it is. Errors, writes, calls and selects that
    // took the longer path are converted by toReply().
    if (wire && result.ok())
        return std::move(*wire);
    return toReply(std::move(result));
}

std::vector<SimColumn> SimEngine::wireColumns(const QList<SimResult::Column> &columns)
{
    std::vector<SimColumn> out;
    out.reserve(size_t(columns.size()));
    // Of the column flags just the key bit is sent.
    for (const SimResult::Column &c : columns)
        out.push_back({c.type, std::uint8_t(c.flags & TinyDBColumnKey), c.name.toStdString()});
    return out;
}

// Takes the result as an rvalue because it empties the rows while converting them. The caller must
// not use them afterwards.
SimReply SimEngine::toReply(SimResult &&result)
{
    if (!result.ok())
        return SimReply::error(result.code, result.syserr);
    // The reply has 32 bits for the count. A negative count becomes 0 and 5000000000 becomes
    // 4294967295, where a plain cast would wrap to 705032704.
    const std::uint32_t affected = std::uint32_t(qBound<qint64>(0, result.affected, 0xffffffffLL));
    if (result.cmd != 's')
        return SimReply::done(result.cmd, affected);

    std::vector<SimRow> rows;
    rows.reserve(size_t(result.rows.size()));
    // Each row is let go once converted, so that a large table is not
    // held in both forms.
    for (QVariantList &cells : result.rows) {
        SimRow row;
        row.reserve(size_t(cells.size()));
        // A cell is converted by the type of its column, so cells beyond the last column are left
        // out.
        for (int i = 0; i < cells.size() && i < result.columns.size(); ++i)
            row.push_back(SimWireRows::value(result.columns.at(i).type, cells.at(i)));
        rows.push_back(std::move(row));
        cells = QVariantList();
    }
    result.rows.clear();
    return SimReply::table(wireColumns(result.columns), std::move(rows));
}
