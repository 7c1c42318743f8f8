#include "DBTable.h"

#include "DBCOL.h"
#include "DBConn.h"
#include "DBReq.h"
#include "DBTransReq.h"
#include "DBUserInfo.h"
#include "UtDebugObject.h"

#include <QRegularExpression>
#include <QSet>
#include <QtEndian>
#include <QByteArrayView>

#include <algorithm>
#include <cstring>
#include <string>

DBTable::DBTable(DBConn *conn, const QString &name, const DBCOL *cols, bool incremental,
                 bool ignoreCase, const char *where, const char *controls, bool directory,
                 bool keepRowsOnLoad)
    : DBSafeSignal(nullptr, nullptr), DBConnObject(conn), m_name(name),
      m_incremental(incremental), m_ignoreCase(ignoreCase), m_where(QString::fromUtf8(where)),
      m_controls(QString::fromUtf8(controls)), m_directory(directory),
      m_keepRowsOnLoad(keepRowsOnLoad),
      m_saveReq(std::make_unique<DBTransReq>(conn, true, DBTransReq::tableSaveName))
{
    if (cols)
        readKols(cols);
}

DBTable::DBTable(const DBTable &other)
    : DBSafeSignal(nullptr, nullptr), DBConnObject(other.m_conn), m_name(other.m_name),
      m_incremental(other.m_incremental), m_ignoreCase(other.m_ignoreCase),
      m_where(other.m_where), m_controls(other.m_controls), m_directory(other.m_directory),
      m_keepRowsOnLoad(other.m_keepRowsOnLoad), m_shownOnly(other.m_shownOnly), m_loaded(other.isLoaded()),
      m_statements(other.m_statements), m_statementRows(other.m_statementRows),
      m_ctrlId(other.m_ctrlId), m_saveReq(std::make_unique<DBTransReq>(*other.m_saveReq))
{
    setError(other.errorCode(), other.errorText());
    if (other.m_kols)
        readKols(other.m_kols.get());
    copyRows(other);
    adoptRows();
}

DBTable &DBTable::operator=(const DBTable &other)
{
    if (this == &other)
        return *this;
    m_rowsGeneration.fetch_add(1, std::memory_order_acq_rel);
    m_conn = other.m_conn;
    m_name = other.m_name;
    m_incremental = other.m_incremental;
    m_ignoreCase = other.m_ignoreCase;
    m_where = other.m_where;
    m_controls = other.m_controls;
    m_directory = other.m_directory;
    m_keepRowsOnLoad = other.m_keepRowsOnLoad;
    m_shownOnly = other.m_shownOnly;
    m_loaded.store(other.isLoaded(), std::memory_order_release);
    m_statements = other.m_statements;
    m_statementRows = other.m_statementRows;
    m_ctrlId = other.m_ctrlId;
    *m_saveReq = *other.m_saveReq;
    setError(other.errorCode(), other.errorText());
    if (other.m_kols)
        readKols(other.m_kols.get());
    else
        m_kols.reset();
    copyRows(other);
    adoptRows();
    dropKeyDigests();
    m_tracked = false;
    return *this;
}

DBTable::~DBTable()
{
    // The worker must neither load into nor signal a table that is gone.
    if (m_conn)
        m_conn->cancelRequests(this);
}

void DBTable::copyRows(const DBTable &other)
{
    // The copied rows keep the source's column set: they are its rows.
    copyList(m_rows, other.m_rows);
    copyList(m_tempRows, other.m_tempRows);
    copyList(m_origRows, other.m_origRows);
}

void DBTable::copyList(DBRowList &to, const DBRowList &from)
{
    DBRowList list;
    list.reserve(from.size());
    for (const auto &row : from)
        list.push_back(std::make_unique<DBRow>(*row));
    to = std::move(list);
}

void DBTable::setUserInfo(DBUserInfo *info)
{
    m_userInfo.reset(info);
}

// ---- Select ----

QString DBTable::sql()
{
    const QString t = tableSelect();
    static const QRegularExpression statement(
        QStringLiteral("^\\s*(select|insert|update|delete) "),
        QRegularExpression::CaseInsensitiveOption);
    if (statement.match(t).hasMatch())
        return t;
    if (t.contains(QLatin1Char('(')))
        return QLatin1String("select ") + t;

    QString columns;
    if (m_kols && !m_kols->isEmpty()) {
        for (const auto &kol : *m_kols) {
            if (kol->name().isEmpty())
                continue;
            if (!columns.isEmpty())
                columns += QLatin1String(", ");
            columns += kol->name();
        }
    }
    if (columns.isEmpty())
        columns = QStringLiteral("*");
    QString s = QLatin1String("select ") + columns + QLatin1String(" from ") + t;
    if (!m_where.isEmpty())
        s += QLatin1String(" where ") + m_where;
    if (!m_controls.isEmpty())
        s += QLatin1String(" controls ") + m_controls;
    return s;
}

int DBTable::errorCode() const
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    return m_errorCode;
}

QString DBTable::errorText() const
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    return m_errorText;
}

void DBTable::setError(int code, const QString &text)
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    m_errorCode = code;
    m_errorText = text;
}

void DBTable::resetErr()
{
    DBObject::reset();
    m_loaded.store(false, std::memory_order_release);
}

bool DBTable::synSelect()
{
    m_rowsGeneration.fetch_add(1, std::memory_order_acq_rel);
    resetErr();
    if (!m_conn) {
        setError(101, tr("There is no connection to the server."));
        return false;
    }
    DBReq request(sql(), false);
    if (!m_conn->synExec(&request)) {
        setError(request.errorCode(), request.errorText());
        return false;
    }
    loadData(&request);
    return true;
}

void DBTable::asynSelect()
{
    m_rowsGeneration.fetch_add(1, std::memory_order_acq_rel);
    resetErr();
    if (!m_conn) {
        setError(101, tr("There is no connection to the server."));
        postSignalSelectIsError(errorText());
        emit signalSelectIsFinished(this);
        return;
    }
    m_conn->asynExec(sql(), this, &DBTable::slotSelectIsFinished);
}

void DBTable::asynSelect(QObject *receiver, const char *slot)
{
    if (receiver && slot) {
        disconnect(this, SIGNAL(signalSelectIsFinished(DBTable*)), receiver, slot);
        connect(this, SIGNAL(signalSelectIsFinished(DBTable*)), receiver, slot,
                Qt::DirectConnection);
    }
    asynSelect();
}

void DBTable::asynSelect(QObject *readyReceiver, const char *readySlot, QObject *errorReceiver,
                         const char *errorSlot)
{
    if (readyReceiver && readySlot) {
        disconnect(this, SIGNAL(signalSelectIsReady()), readyReceiver, readySlot);
        connect(this, SIGNAL(signalSelectIsReady()), readyReceiver, readySlot);
    }
    if (errorReceiver && errorSlot) {
        disconnect(this, SIGNAL(signalSelectIsError(QString)), errorReceiver, errorSlot);
        connect(this, SIGNAL(signalSelectIsError(QString)), errorReceiver, errorSlot);
    }
    asynSelect();
}

void DBTable::slotSelectIsFinished(DBReq *request)
{
    if (request->errorCode() != 0) {
        setError(request->errorCode(), request->errorText());
        postSignalSelectIsError(request->errorText());
    } else {
        loadData(request);
        postSignalSelectIsReady();
    }
    emit signalSelectIsFinished(this);
}

void DBTable::emitSignalSelectIsReady()
{
    emit signalSelectIsReady();
}

void DBTable::emitSignalSelectIsError(const QString &text)
{
    emit signalSelectIsError(text);
}

void DBTable::emitSignalSaveIsReady()
{
    emit signalSaveIsReady();
}

void DBTable::emitSignalSaveIsError(const QString &text)
{
    emit signalSaveIsError(text);
}

// ---- Columns ----

void DBTable::readKols(const DBCOL *cols)
{
    dropKeyDigests();
    m_kols = std::make_shared<DBKols>(cols);
}

void DBTable::readKols(const DBKols *kols)
{
    dropKeyDigests();
    m_kols = kols ? std::make_shared<DBKols>(*kols) : nullptr;
}

void DBTable::readKols(DBReq *request)
{
    dropKeyDigests();
    auto kols = std::make_shared<DBKols>();
    const quint32 n = request->cols();
    for (quint32 i = 0; i < n; ++i) {
        QString name;
        int type = 0;
        int flags = 0;
        if (!request->getDesc(i, &name, &type, &flags))
            continue;
        kols->append(new DBKol(uint32_t(type), name, uint32_t(flags), int32_t(i)));
    }
    m_kols = std::move(kols);
}

void DBTable::verifyKols(DBReq *request)
{
    if (!m_kols)
        return;
    QHash<QString, int> result; // lower-case name -> first result column
    const quint32 n = request->cols();
    for (quint32 i = 0; i < n; ++i) {
        QString name;
        if (request->getDesc(i, &name)) {
            const QString lower = name.toLower();
            if (!result.contains(lower))
                result.insert(lower, int(i));
        }
    }
    static const QString countCall = QStringLiteral("count()");
    static const QString count = QStringLiteral("count");
    for (const auto &kol : *m_kols) {
        const QString lower = kol->name().toLower();
        int index = result.value(lower, -1);
        if (index < 0 && lower == countCall)
            index = result.value(count, -1);
        if (index >= 0)
            kol->setResultIndex(index);
    }
}

namespace {

// Reads one result cell into the builder's column as the column's reader
// would: INT, INT64, IPADDR and PORT as their value bytes (a cell longer
// than the value reads as 0), text up to its NUL as UTF-8 (raw text as its
// bytes, each a Latin-1 character), BINARY as its bytes, IDLIST as its
// items.
struct CellSource
{
    int column;
    quint32 resultColumn;
    uint32_t type;
    int resultType;
};

void readCellSlow(DBReq *request, quint32 r, const CellSource &s, DBRowData::Builder &builder)
{
    switch (s.type) {
    case DBKol::Int: {
        const qint32 x = request->readInt(r, s.resultColumn);
        builder.setFixed(s.column, &x);
        return;
    }
    case DBKol::Int64: {
        const qint64 x = request->readInt64(r, s.resultColumn);
        builder.setFixed(s.column, &x);
        return;
    }
    case DBKol::IpAddr: {
        const quint32 x = request->readIpAddr(r, s.resultColumn);
        builder.setFixed(s.column, &x);
        return;
    }
    case DBKol::Port: {
        const quint16 x = qToBigEndian<quint16>(request->readPort(r, s.resultColumn));
        builder.setFixed(s.column, &x);
        return;
    }
    case DBKol::Binary: {
        std::string &out = builder.scratch(s.column);
        const QByteArray raw = QByteArray::fromHex(request->readBinary(r, s.resultColumn).toLatin1());
        out.assign(raw.constData(), std::size_t(raw.size()));
        builder.setVar(s.column, out.data(), std::uint32_t(out.size()), !out.empty());
        return;
    }
    case DBKol::IdList: {
        std::string &out = builder.scratch(s.column);
        const QByteArray utf8 = request->readIdList(r, s.resultColumn).toUtf8();
        DBRowData::appendIdItems(out, utf8.constData(), std::size_t(utf8.size()));
        builder.setVar(s.column, out.data(), std::uint32_t(out.size()));
        return;
    }
    case DBKol::RawString: {
        std::string &out = builder.scratch(s.column);
        const QByteArray utf8 = QString::fromLatin1(request->readBytes(r, s.resultColumn)).toUtf8();
        out.assign(utf8.constData(), std::size_t(utf8.size()));
        builder.setVar(s.column, out.data(), std::uint32_t(out.size()));
        return;
    }
    default: {
        std::string &out = builder.scratch(s.column);
        const QByteArray utf8 = request->readStr(r, s.resultColumn).toUtf8();
        out.assign(utf8.constData(), std::size_t(utf8.size()));
        builder.setVar(s.column, out.data(), std::uint32_t(out.size()));
        return;
    }
    }
}

// The text of a cell: its bytes up to the first NUL, as UTF-8.
void readText(const tinydb_cell &cell, int column, DBRowData::Builder &builder)
{
    const char *p = reinterpret_cast<const char *>(cell.value);
    const std::uint32_t n = std::uint32_t(qstrnlen(p, cell.length));
    if (QByteArrayView(p, n).isValidUtf8()) {
        builder.setVar(column, p, n);
        return;
    }
    std::string &out = builder.scratch(column);
    DBRowData::appendUtf8(out, p, n);
    builder.setVar(column, out.data(), std::uint32_t(out.size()));
}

void readCell(DBReq *request, quint32 r, const tinydb_cell &cell, const CellSource &s,
              DBRowData::Builder &builder, std::string &joined)
{
    switch (s.type) {
    case DBKol::Int:
    case DBKol::Int64:
    case DBKol::IpAddr:
    case DBKol::Port: {
        const std::uint32_t size = s.type == DBKol::Int64 ? 8 : s.type == DBKol::Port ? 2 : 4;
        if (cell.length > size) {
            readCellSlow(request, r, s, builder);
            return;
        }
        unsigned char bytes[8] = {};
        if (cell.length)
            std::memcpy(bytes, cell.value, cell.length);
        builder.setFixed(s.column, bytes);
        return;
    }
    case DBKol::Binary:
        builder.setVar(s.column, reinterpret_cast<const char *>(cell.value), cell.length, cell.length > 0);
        return;
    case DBKol::IdList: {
        joined.clear();
        if (s.resultType == DBKol::IdList) {
            // Items: a length word k and k bytes ending in a NUL, up to a zero word.
            std::uint32_t pos = 0;
            bool first = true;
            while (cell.length - pos >= 4) {
                std::uint32_t k;
                std::memcpy(&k, cell.value + pos, 4);
                pos += 4;
                if (k == 0 || k > cell.length - pos)
                    break;
                const char *item = reinterpret_cast<const char *>(cell.value + pos);
                if (!first)
                    joined.push_back(',');
                joined.append(item, qstrnlen(item, k));
                first = false;
                pos += k;
            }
        } else {
            // Not a list on the wire: its text, split as a list's text is.
            const char *p = reinterpret_cast<const char *>(cell.value);
            joined.assign(p, qstrnlen(p, cell.length));
        }
        std::string &out = builder.scratch(s.column);
        if (QByteArrayView(joined.data(), qsizetype(joined.size())).isValidUtf8()) {
            DBRowData::appendIdItems(out, joined.data(), joined.size());
        } else {
            std::string fixed;
            DBRowData::appendUtf8(fixed, joined.data(), joined.size());
            DBRowData::appendIdItems(out, fixed.data(), fixed.size());
        }
        builder.setVar(s.column, out.data(), std::uint32_t(out.size()));
        return;
    }
    case DBKol::RawString: {
        // Bytes as they came, each a Latin-1 character.
        const char *p = reinterpret_cast<const char *>(cell.value);
        const QByteArray utf8 = QString::fromLatin1(p, qstrnlen(p, cell.length)).toUtf8();
        std::string &out = builder.scratch(s.column);
        out.assign(utf8.constData(), std::size_t(utf8.size()));
        builder.setVar(s.column, out.data(), std::uint32_t(out.size()));
        return;
    }
    default:
        readText(cell, s.column, builder);
        return;
    }
}

} // namespace

void DBTable::loadData(DBReq *request)
{
    m_rowsGeneration.fetch_add(1, std::memory_order_acq_rel);
    dropKeyDigests();
    if (!m_keepRowsOnLoad) {
        m_rows.clear();
        m_tempRows.clear();
        m_origRows.clear();
    }
    m_loaded.store(false, std::memory_order_release);
    m_statements.clear();
    m_statementRows.clear();

    if (m_kols)
        verifyKols(request);
    else
        readKols(request);

    const quint32 cols = request->cols();
    std::vector<CellSource> sources;
    for (int c = 0; c < m_kols->count(); ++c) {
        const DBKol *kol = m_kols->at(c);
        if (kol->resultIndex() < 0)
            continue;
        int resultType = 0;
        request->getDesc(quint32(kol->resultIndex()), nullptr, &resultType);
        sources.push_back({c, quint32(kol->resultIndex()), kol->type(), resultType});
    }

    std::vector<tinydb_cell> cells(cols);
    DBRowData::Builder builder(m_kols->layout());
    std::string joined;
    const quint32 n = request->rows();
    m_rows.reserve(m_rows.size() + n);
    if (!m_shownOnly) {
        m_origRows.reserve(m_origRows.size() + n);
        m_tempRows.reserve(m_tempRows.size() + n);
    }
    for (quint32 r = 0; r < n; ++r) {
        builder.clear();
        const bool walked = request->cells(r, cells.data(), cols);
        for (const CellSource &s : sources) {
            if (walked && s.resultColumn < cols)
                readCell(request, r, cells[s.resultColumn], s, builder, joined);
            else
                readCellSlow(request, r, s, builder);
        }
        auto row = std::make_unique<DBRow>(m_kols, builder.finish(), m_directory);
        // The baselines share the row's values until one of the copies is written.
        if (!m_shownOnly) {
            m_origRows.push_back(std::make_unique<DBRow>(*row));
            m_tempRows.push_back(std::make_unique<DBRow>(*row));
        }
        row->m_owner = this;
        m_rows.push_back(std::move(row));
    }
    // Rows added to those kept differ from nothing the sets know of: the
    // next computation walks every row.
    if (m_keepRowsOnLoad)
        m_tracked = false;
    else
        startTracking();
    // Published after the rows: a reader that sees it set sees them.
    m_loaded.store(true, std::memory_order_release);
}

// ---- Rows ----

DBRow *DBTable::append()
{
    auto row = std::make_unique<DBRow>(m_kols, m_directory);
    row->m_owner = this;
    if (m_tracked) {
        // A new row's id is larger than every earlier one's.
        if (!m_rows.empty() && row->id() <= m_rows.back()->id())
            m_tracked = false;
        rowWritten(row.get(), false);
    }
    if (m_keyDigestsValid) {
        // Kept in step: the new row's digest is made at the next check.
        if (!m_rows.empty() && row->id() <= m_rows.back()->id())
            m_keyDigestsById = false;
        m_keyDigests.push_back(0);
        row->m_keyDigestListed = true;
        m_keyDigestsWritten.push_back(row.get());
    }
    m_rows.push_back(std::move(row));
    return m_rows.back().get();
}

void DBTable::rowWritten(const DBRow *row, bool handedOut)
{
    if (m_keyDigestsValid && !row->m_keyDigestListed) {
        row->m_keyDigestListed = true;
        m_keyDigestsWritten.push_back(row);
    }
    if (!m_tracked)
        return;
    if (handedOut)
        m_handedOutIds.insert(row->id());
    if (!row->m_reported) {
        row->m_reported = true;
        m_writtenIds.push_back(row->id());
    }
}

void DBTable::adoptRows()
{
    for (const auto &row : m_rows) {
        row->m_owner = this;
        row->m_reported = false;
    }
}

namespace {

// True when the ids of the rows ascend strictly: rows loaded and appended
// in order, none moved.
bool ascendingIds(const DBRowList &list)
{
    for (size_t i = 1; i < list.size(); ++i) {
        if (list[i]->id() <= list[i - 1]->id())
            return false;
    }
    return true;
}

// In a list of ascending ids: the first row whose id is not below `id`.
DBRowList::const_iterator lowerBound(const DBRowList &list, int id)
{
    return std::lower_bound(list.begin(), list.end(), id,
                            [](const std::unique_ptr<DBRow> &row, int v) { return row->id() < v; });
}

// The position of the row with that id in a list of ascending ids, or -1.
qsizetype positionOf(const DBRowList &list, int id)
{
    const auto it = lowerBound(list, id);
    return it != list.end() && (*it)->id() == id ? qsizetype(it - list.begin()) : -1;
}

// As positionOf, for ids asked in ascending order: the search starts
// where the one before ended (`from`, moved on to the first row not below
// `id`) and gallops from there, so that neighbouring ids cost a step or
// two each instead of a search over the whole list.
qsizetype positionFrom(const DBRowList &list, int id, size_t &from)
{
    // Every row before `low` is below the id; the one at `bound`, if any,
    // is not.
    size_t low = from;
    size_t bound = low;
    for (size_t step = 1; bound < list.size() && list[bound]->id() < id; step *= 2) {
        low = bound + 1;
        bound = low + step;
    }
    const auto end = list.begin() + qsizetype(std::min(bound, list.size()));
    const auto it = std::lower_bound(list.begin() + qsizetype(low), end, id,
                                     [](const std::unique_ptr<DBRow> &row, int v) { return row->id() < v; });
    from = size_t(it - list.begin());
    return it != list.end() && (*it)->id() == id ? qsizetype(from) : -1;
}

// The positions of the key columns.
QList<int> keyColumnsOf(const DBKols *kols)
{
    QList<int> keys;
    for (int c = 0; kols && c < kols->count(); ++c) {
        if (kols->at(c)->isKey())
            keys.append(c);
    }
    return keys;
}

// The key a row holds, as one text; the letter case folded for a table
// whose keys ignore it.
QString keyTextOf(const DBRow &row, const QList<int> &keys, bool ignoreCase)
{
    QStringList parts;
    parts.reserve(keys.size());
    for (const int c : keys)
        parts << (ignoreCase ? row.text(c).toCaseFolded() : row.text(c));
    return parts.join(QChar(0x1f));
}

// The key a row's statements leave (empty for a new row) and the one they
// give it.
struct KeyMove
{
    QString from;
    QString to;
};

// Records the key move of a row whose statements are `step`: a new row
// takes its key, an updated row leaves its old key for the new one.
void noteKeyMove(QHash<int, KeyMove> &moves, const DBRow *temp, const DBRow &row, const QStringList &step,
                 const QList<int> &keys, bool ignoreCase)
{
    if (step.isEmpty() || keys.isEmpty())
        return;
    KeyMove move{temp ? keyTextOf(*temp, keys, ignoreCase) : QString(), keyTextOf(row, keys, ignoreCase)};
    if (temp && move.from == move.to)
        return;
    moves.insert(row.id(), std::move(move));
}

// Orders the inserts and updates so that no row takes a key before the
// row holding it has left it (the server refuses a key held twice): a row
// given the key another row leaves follows that row. Rows keep their order
// otherwise; a ring of moves, which no order helps, comes out whole. Each
// row's statements stay together.
void orderKeyMoves(QStringList &statements, QList<int> &rows, const QHash<int, KeyMove> &moves)
{
    QHash<QString, int> leaving; // key left -> block
    struct Block
    {
        int id;
        qsizetype begin;
        qsizetype end;
    };
    std::vector<Block> blocks;
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j < rows.size() && rows.at(j) == rows.at(i))
            ++j;
        const auto move = moves.constFind(rows.at(i));
        if (move != moves.constEnd() && !move->from.isEmpty())
            leaving.insert(move->from, int(blocks.size()));
        blocks.push_back({rows.at(i), i, j});
        i = j;
    }
    if (leaving.isEmpty())
        return;
    // Each block after the block that leaves its new key, that one first.
    std::vector<char> state(blocks.size(), 0); // 0 waiting, 1 being placed, 2 placed
    std::vector<size_t> order;
    order.reserve(blocks.size());
    std::vector<size_t> path;
    for (size_t start = 0; start < blocks.size(); ++start) {
        size_t b = start;
        path.clear();
        // Walks back along the chain of blocks holding the keys wanted.
        while (state[b] == 0) {
            state[b] = 1;
            path.push_back(b);
            const auto move = moves.constFind(blocks[b].id);
            if (move == moves.constEnd())
                break;
            const int holder = leaving.value(move->to, -1);
            if (holder < 0 || size_t(holder) == b)
                break;
            b = size_t(holder);
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            state[*it] = 2;
            order.push_back(*it);
        }
    }
    QStringList orderedStatements;
    QList<int> orderedRows;
    orderedStatements.reserve(statements.size());
    orderedRows.reserve(rows.size());
    for (const size_t b : order) {
        for (qsizetype i = blocks[b].begin; i < blocks[b].end; ++i) {
            orderedStatements.append(statements.at(i));
            orderedRows.append(rows.at(i));
        }
    }
    statements = std::move(orderedStatements);
    rows = std::move(orderedRows);
}

// Appends the statements of one row, and its id once for each.
void appendStatements(QStringList &statements, QList<int> &rows, const QStringList &more, int id)
{
    statements += more;
    rows.insert(rows.size(), more.size(), id);
}

// Drops the rows at the ascending, distinct positions given, closing the
// list up in one pass from the first of them.
void dropAt(DBRowList &list, const std::vector<size_t> &positions)
{
    if (positions.empty())
        return;
    size_t to = positions.front();
    auto gone = positions.begin();
    for (size_t from = to; from < list.size(); ++from) {
        if (gone != positions.end() && *gone == from) {
            ++gone;
            continue;
        }
        list[to++] = std::move(list[from]);
    }
    list.resize(to);
}

DBRow *rowOf(const DBRowList &list, int id)
{
    const qsizetype i = positionOf(list, id);
    return i >= 0 ? list[size_t(i)].get() : nullptr;
}

} // namespace

void DBTable::startTracking()
{
    for (const auto &row : m_rows)
        row->m_reported = false;
    m_writtenIds.clear();
    m_removedIds.clear();
    m_handedOutIds.clear();
    m_differing.clear();
    m_origGone.clear();
    m_tracked = ascendingIds(m_rows) && ascendingIds(m_origRows) && ascendingIds(m_tempRows);
    if (!m_tracked)
        return;
    for (const auto &row : m_rows) {
        if (row->m_handedOut)
            m_handedOutIds.insert(row->id());
    }
}

int DBTable::remove(const std::vector<DBRow *> &rows)
{
    if (rows.empty())
        return 0;
    m_rowsGeneration.fetch_add(1, std::memory_order_acq_rel);
    if (m_tracked) {
        for (const DBRow *row : rows)
            m_removedIds.push_back(row->id());
    }
    dropKeyDigests();
    const size_t before = m_rows.size();
    // Rows given in table order (as a list in load order shows them) are
    // met one after the other in a single walk, and the table closes up
    // from the first one that goes.
    std::vector<size_t> positions;
    positions.reserve(rows.size());
    for (size_t i = 0; i < m_rows.size() && positions.size() < rows.size(); ++i) {
        if (m_rows[i].get() == rows[positions.size()])
            positions.push_back(i);
    }
    if (positions.size() < rows.size()) {
        // Any other order, rows given twice, or rows of another table.
        const QSet<const DBRow *> gone(rows.begin(), rows.end());
        std::erase_if(m_rows, [&gone](const std::unique_ptr<DBRow> &row) { return gone.contains(row.get()); });
        return int(before - m_rows.size());
    }
    dropAt(m_rows, positions);
    return int(before - m_rows.size());
}

bool DBTable::remove(DBRow *row)
{
    m_rowsGeneration.fetch_add(1, std::memory_order_acq_rel);
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
        if (it->get() == row) {
            if (m_tracked)
                m_removedIds.push_back(row->id());
            if (m_keyDigestsValid) {
                // Kept in step: the digests after it move up by one.
                m_keyDigests.erase(m_keyDigests.begin() + (it - m_rows.begin()));
                std::erase(m_keyDigestsWritten, row);
            }
            m_rows.erase(it);
            return true;
        }
    }
    return false;
}

void DBTable::clearAll()
{
    m_rowsGeneration.fetch_add(1, std::memory_order_acq_rel);
    dropKeyDigests();
    m_rows.clear();
    m_tempRows.clear();
    m_origRows.clear();
    startTracking();
    m_loaded.store(false, std::memory_order_release);
}

bool DBTable::sameText(const DBRow *a, const DBRow *b, int index)
{
    return a->sameText(index, *b);
}

bool DBTable::isEqualValue(const QString &a, const QString &b, bool ignoreCase)
{
    if (a.isEmpty() && b.isEmpty())
        return true;
    return a.compare(b, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

DBRow *DBTable::findRow(const QString &column, const QString &value) const
{
    if (m_rows.empty() || !m_kols)
        return nullptr;
    const int index = m_kols->kolIndex(column);
    if (index < 0)
        return nullptr;
    for (const auto &row : m_rows) {
        if (isEqualValue(row->text(index), value, m_ignoreCase))
            return row.get();
    }
    return nullptr;
}

namespace {

// A digest of the key columns' texts. Texts equal as the key check compares
// them have equal digests: case-sensitively the texts themselves, an empty
// text equalling a null one; ignoring case each UTF-16 unit folded as
// QString's comparison folds it, every surrogate taken as one and the same
// unit (so that pairs that fold alike stay alike). Never 0.
quint32 keyDigestOf(const DBRow *row, const QList<int> &keys, bool folded)
{
    quint64 h = 14695981039346656037ull;
    const auto add = [&h](quint64 v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    for (const int c : keys) {
        const QString t = row->text(c);
        for (const QChar ch : t) {
            const char16_t u = ch.unicode();
            if (!folded)
                add(u);
            else if (QChar::isSurrogate(u))
                add(0xd800);
            else
                add(QChar::toCaseFolded(char32_t(u)));
        }
        // Ends each column, so that joined texts differ.
        add(0x110000);
    }
    const auto d = quint32(h ^ (h >> 32));
    return d ? d : 1;
}

} // namespace

void DBTable::dropKeyDigests() const
{
    m_keyDigestsValid = false;
    m_keyDigests.clear();
    m_keyDigestsWritten.clear();
}

quint32 DBTable::keyDigestSlot(const DBRow *row, const QList<int> &keys) const
{
    // Values handed out change without a word: such a row is compared in full.
    if (row->m_handedOut || row->m_owner != this)
        return 0;
    return keyDigestOf(row, keys, m_ignoreCase);
}

void DBTable::refreshKeyDigests(const QList<int> &keys) const
{
    // A few rows written since are looked at again; many make a new start.
    constexpr size_t fewWritten = 256;
    if (m_keyDigestsValid && (m_keyDigestKeys != keys || m_keyDigestsFolded != m_ignoreCase
                              || m_keyDigestsWritten.size() > fewWritten))
        dropKeyDigests();
    if (m_keyDigestsValid) {
        for (const DBRow *written : m_keyDigestsWritten) {
            written->m_keyDigestListed = false;
            qsizetype i = -1;
            if (m_keyDigestsById) {
                const qsizetype at = positionOf(m_rows, written->id());
                if (at >= 0 && m_rows[size_t(at)].get() == written)
                    i = at;
            } else {
                const auto it = std::find_if(m_rows.begin(), m_rows.end(),
                                             [written](const auto &r) { return r.get() == written; });
                if (it != m_rows.end())
                    i = it - m_rows.begin();
            }
            if (i < 0) {
                dropKeyDigests();
                break;
            }
            m_keyDigests[size_t(i)] = keyDigestSlot(written, keys);
        }
        m_keyDigestsWritten.clear();
    }
    if (m_keyDigestsValid)
        return;
    m_keyDigests.resize(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const DBRow *r = m_rows[i].get();
        r->m_keyDigestListed = false;
        m_keyDigests[i] = keyDigestSlot(r, keys);
    }
    m_keyDigestKeys = keys;
    m_keyDigestsFolded = m_ignoreCase;
    m_keyDigestsById = ascendingIds(m_rows);
    m_keyDigestsValid = true;
}

bool DBTable::checkPrimaryKey(DBRow *row, int *clash) const
{
    if (clash)
        *clash = -1;
    if (!row || !m_kols)
        return true;
    QList<int> keys;
    for (int c = 0; c < m_kols->count(); ++c) {
        if (m_kols->at(c)->isKey())
            keys.append(c);
    }
    if (keys.isEmpty())
        return true;
    refreshKeyDigests(keys);
    const quint32 wanted = keyDigestOf(row, keys, m_ignoreCase);
    const quint32 *digests = m_keyDigests.data();
    const size_t n = m_rows.size();
    // A different digest rules the row out; an equal one (or 0) is looked
    // at in full. The digests are read a block at a time, without a branch
    // per row.
    constexpr size_t block = 32;
    for (size_t start = 0; start < n; start += block) {
        const size_t end = std::min(n, start + block);
        bool any = false;
        for (size_t i = start; i < end; ++i)
            any |= (digests[i] == wanted) | (digests[i] == 0);
        if (!any)
            continue;
        for (size_t i = start; i < end; ++i) {
            if (digests[i] != wanted && digests[i] != 0)
                continue;
            const DBRow *other = m_rows[i].get();
            if (other == row)
                continue;
            // The stored values are compared, not their texts.
            bool same = true;
            for (const int c : keys) {
                if (!(m_ignoreCase ? other->sameTextIgnoringCase(c, *row) : other->sameText(c, *row))) {
                    same = false;
                    break;
                }
            }
            if (same) {
                if (clash)
                    *clash = int(i);
                return false;
            }
        }
    }
    return true;
}

// ---- Changes into statements ----

bool DBTable::isChanged() const
{
    if (m_shownOnly)
        return false;
    if (m_rows.size() != m_origRows.size())
        return true;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const DBRow *a = m_rows[i].get();
        const DBRow *b = m_origRows[i].get();
        if (a->sharesStorageWith(*b))
            continue;
        const int n = std::max(a->count(), b->count());
        for (int c = 0; c < n; ++c) {
            if (!sameText(a, b, c))
                return true;
        }
    }
    return false;
}

void DBTable::rebuildIndex(const DBRowList &list, QHash<int, int> &index) const
{
    index.clear();
    index.reserve(qsizetype(list.size()));
    for (size_t i = list.size(); i-- > 0;)
        index.insert(list[i]->id(), int(i)); // walking back, the first row of an id wins
}

int DBTable::findOrigIndex(int rowId)
{
    int index = -1;
    if (m_indexValid) {
        index = m_origIndex.value(rowId, -1);
    } else {
        for (size_t i = 0; i < m_origRows.size(); ++i) {
            if (m_origRows[i]->id() == rowId) {
                index = int(i);
                break;
            }
        }
    }
    if (index >= 0)
        m_origRows[size_t(index)]->setMatched(true);
    return index;
}

int DBTable::findTempIndex(int rowId)
{
    int index = -1;
    if (m_indexValid) {
        index = m_tempIndex.value(rowId, -1);
    } else {
        for (size_t i = 0; i < m_tempRows.size(); ++i) {
            if (m_tempRows[i]->id() == rowId) {
                index = int(i);
                break;
            }
        }
    }
    if (index >= 0)
        m_tempRows[size_t(index)]->setMatched(true);
    return index;
}

namespace {

// In a list of ascending ids, from the cursor on: the position of the row
// with that id (marked matched), or -1. The cursor moves past the smaller
// ids, so that ascending look-ups walk the list once.
int seekId(const DBRowList &list, size_t &cursor, int id)
{
    while (cursor < list.size() && list[cursor]->id() < id)
        ++cursor;
    if (cursor < list.size() && list[cursor]->id() == id) {
        list[cursor]->setMatched(true);
        return int(cursor);
    }
    return -1;
}

} // namespace

QStringList &DBTable::diff()
{
    if (m_shownOnly) {
        m_statements.clear();
        m_statementRows.clear();
        return m_statements;
    }
    if (m_tracked && !m_restartIncremental) {
        diffChanged();
        return m_statements;
    }

    bool equal = true;
    QStringList collected;
    QList<int> collectedRows;

    for (const auto &row : m_tempRows)
        row->setMatched(false);
    for (const auto &row : m_origRows)
        row->setMatched(false);
    // Rows loaded and appended in order keep ascending ids in all three
    // lists: the baselines are then walked alongside the current rows.
    // Otherwise they are looked up through indexes of their ids.
    const bool ordered = ascendingIds(m_rows) && ascendingIds(m_origRows) && ascendingIds(m_tempRows);
    size_t origCursor = 0;
    size_t tempCursor = 0;
    // With ordered lists this computation also learns, for the next ones,
    // which current rows differ from the loaded baseline (all of them are
    // compared, not only up to the first difference).
    std::set<int> differing;
    if (!ordered) {
        rebuildIndex(m_origRows, m_origIndex);
        rebuildIndex(m_tempRows, m_tempIndex);
        m_indexValid = true;
    }

    if (!m_incremental || m_restartIncremental) {
        m_statements.clear();
        m_statementRows.clear();
        m_restartIncremental = false;
    }

    // In incremental mode: for each current row, the working-baseline row
    // that already equals it (no step statement), which the new working
    // baseline takes over instead of a copy.
    std::vector<int> unchanged;
    if (m_incremental)
        unchanged.reserve(m_rows.size());
    const QList<int> keys = keyColumnsOf(m_kols.get());
    QHash<int, KeyMove> keyMoves;

    for (const auto &current : m_rows) {
        DBRow *row = current.get();
        const int oi = ordered ? seekId(m_origRows, origCursor, row->id()) : findOrigIndex(row->id());
        const int ti = ordered ? seekId(m_tempRows, tempCursor, row->id()) : findTempIndex(row->id());
        DBRow *orig = oi >= 0 ? m_origRows[size_t(oi)].get() : nullptr;
        DBRow *temp = ti >= 0 ? m_tempRows[size_t(ti)].get() : nullptr;

        const QStringList step = temp ? makeUpdate(temp, row) : makeInsert(row);
        noteKeyMove(keyMoves, temp, *row, step, keys, m_ignoreCase);
        if (equal || ordered) {
            if (differsFromLoaded(orig, row, step)) {
                equal = false;
                if (ordered)
                    differing.insert(differing.end(), row->id());
            }
        }
        if (!step.isEmpty()) {
            collected += step;
            for (qsizetype i = 0; i < step.size(); ++i)
                collectedRows.append(row->id());
        }
        if (m_incremental)
            unchanged.push_back(temp && step.isEmpty() ? ti : -1);
    }

    for (const auto &temp : m_tempRows) {
        if (temp->isMatched())
            continue;
        const QStringList removal = makeRemove(temp.get());
        m_statements += removal;
        for (qsizetype i = 0; i < removal.size(); ++i)
            m_statementRows.append(temp->id());
    }

    std::set<int> origGone;
    if (equal || ordered) {
        for (const auto &orig : m_origRows) {
            if (!orig->isMatched()) {
                equal = false;
                if (!ordered)
                    break;
                origGone.insert(origGone.end(), orig->id());
            }
        }
    }

    m_indexValid = false;
    // The indexes are made again by the next computation: their memory
    // (a few dozen bytes a row) is not kept meanwhile.
    m_origIndex = QHash<int, int>();
    m_tempIndex = QHash<int, int>();
    if (m_incremental) {
        DBRowList temp;
        temp.reserve(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const int ti = unchanged[i];
            if (ti >= 0 && m_tempRows[size_t(ti)])
                temp.push_back(std::move(m_tempRows[size_t(ti)]));
            else
                temp.push_back(std::make_unique<DBRow>(*m_rows[i]));
        }
        m_tempRows = std::move(temp);
    }

    orderKeyMoves(collected, collectedRows, keyMoves);
    m_statements += collected;
    m_statementRows += collectedRows;
    if (equal) {
        m_statements.clear();
        m_statementRows.clear();
    }
    if (ordered) {
        // The working baseline is in current-row order again (or as it
        // was): the next computations look at the changed rows alone.
        startTracking();
        m_differing = std::move(differing);
        m_origGone = std::move(origGone);
    }
    return m_statements;
}

bool DBTable::differsFromLoaded(DBRow *orig, DBRow *row, const QStringList &step)
{
    // Without incremental mode the working baseline is a copy of the loaded one.
    if (!m_incremental)
        return !step.isEmpty();
    return !(orig ? makeUpdate(orig, row) : makeInsert(row)).isEmpty();
}

void DBTable::diffChanged()
{
    // The rows to look at, in current-row order (ascending ids).
    std::vector<int> written = std::move(m_writtenIds);
    m_writtenIds.clear();
    written.insert(written.end(), m_handedOutIds.begin(), m_handedOutIds.end());
    std::sort(written.begin(), written.end());
    written.erase(std::unique(written.begin(), written.end()), written.end());
    std::vector<int> removed = std::move(m_removedIds);
    m_removedIds.clear();
    std::sort(removed.begin(), removed.end());
    removed.erase(std::unique(removed.begin(), removed.end()), removed.end());

    if (!m_incremental) {
        m_statements.clear();
        m_statementRows.clear();
    }

    // Removed rows: in incremental mode those of the working baseline get
    // their statements now, in its order, and leave it.
    std::vector<size_t> tempGone;
    size_t atRows = 0, atOrig = 0, atTemp = 0;
    for (const int id : removed) {
        if (positionFrom(m_rows, id, atRows) >= 0)
            continue; // not a current row that went
        m_differing.erase(id);
        m_handedOutIds.erase(id);
        if (positionFrom(m_origRows, id, atOrig) >= 0)
            m_origGone.insert(id);
        if (!m_incremental)
            continue;
        const qsizetype ti = positionFrom(m_tempRows, id, atTemp);
        if (ti < 0)
            continue;
        appendStatements(m_statements, m_statementRows, makeRemove(m_tempRows[size_t(ti)].get()), id);
        tempGone.push_back(size_t(ti));
    }
    // Dropped in one pass over the list (the positions ascend).
    dropAt(m_tempRows, tempGone);
    if (!m_incremental) {
        // The deletes of every loaded row that went, in baseline order.
        for (const int id : m_origGone) {
            if (DBRow *temp = rowOf(m_tempRows, id))
                appendStatements(m_statements, m_statementRows, makeRemove(temp), id);
        }
    }

    // Written and new rows: whether they differ from the loaded baseline,
    // and in incremental mode their step statements.
    QStringList collected;
    QList<int> collectedRows;
    const QList<int> keys = keyColumnsOf(m_kols.get());
    QHash<int, KeyMove> keyMoves;
    for (const int id : written) {
        DBRow *row = rowOf(m_rows, id);
        if (!row)
            continue;
        row->m_reported = false;
        DBRow *orig = rowOf(m_origRows, id);
        const qsizetype ti = positionOf(m_tempRows, id);
        DBRow *temp = ti >= 0 ? m_tempRows[size_t(ti)].get() : nullptr;
        const QStringList step = temp ? makeUpdate(temp, row) : makeInsert(row);
        const bool differs = differsFromLoaded(orig, row, step);
        if (m_incremental) {
            noteKeyMove(keyMoves, temp, *row, step, keys, m_ignoreCase);
            appendStatements(collected, collectedRows, step, id);
            if (!temp || !step.isEmpty()) {
                auto copy = std::make_unique<DBRow>(*row);
                if (temp) {
                    m_tempRows[size_t(ti)] = std::move(copy);
                } else {
                    m_tempRows.insert(lowerBound(m_tempRows, id), std::move(copy));
                }
            }
        }
        if (differs)
            m_differing.insert(id);
        else
            m_differing.erase(id);
    }
    if (!m_incremental) {
        // The inserts and updates of every row that differs, in row order.
        for (const int id : m_differing) {
            DBRow *row = rowOf(m_rows, id);
            if (!row)
                continue;
            DBRow *temp = rowOf(m_tempRows, id);
            const QStringList step = temp ? makeUpdate(temp, row) : makeInsert(row);
            noteKeyMove(keyMoves, temp, *row, step, keys, m_ignoreCase);
            appendStatements(collected, collectedRows, step, id);
        }
    }

    orderKeyMoves(collected, collectedRows, keyMoves);
    m_statements += collected;
    m_statementRows += collectedRows;
    if (m_differing.empty() && m_origGone.empty()) {
        m_statements.clear();
        m_statementRows.clear();
    }
}

void DBTable::apply()
{
    m_restartIncremental = false;
    if (m_shownOnly)
        return;
    copyList(m_origRows, m_rows);
    copyList(m_tempRows, m_rows);
    m_statements.clear();
    m_statementRows.clear();
    startTracking();
}

void DBTable::reset()
{
    if (m_shownOnly)
        return;
    m_rowsGeneration.fetch_add(1, std::memory_order_acq_rel);
    m_restartIncremental = false;
    dropKeyDigests();
    copyList(m_rows, m_origRows);
    copyList(m_tempRows, m_origRows);
    m_statements.clear();
    m_statementRows.clear();
    adoptRows();
    startTracking();
}

void DBTable::acceptStatements(int count)
{
    count = std::clamp(count, 0, int(m_statements.size()));
    if (count == 0)
        return;
    QSet<int> pending;
    for (qsizetype i = count; i < m_statementRows.size(); ++i)
        pending.insert(m_statementRows.at(i));
    QSet<int> done;
    // Rows whose statements went through in part, with how many did.
    QHash<int, int> partly;
    for (int i = 0; i < count && i < m_statementRows.size(); ++i) {
        if (!pending.contains(m_statementRows.at(i)))
            done.insert(m_statementRows.at(i));
        else
            ++partly[m_statementRows.at(i)];
    }

    QHash<int, const DBRow *> current;
    for (const auto &row : m_rows)
        current.insert(row->id(), row.get());

    // The loaded baseline in current-row order; rows behind statements that
    // went through take their current values, removed ones leave it.
    DBRowList orig;
    QHash<int, int> origIndex;
    rebuildIndex(m_origRows, origIndex);
    QSet<int> taken;
    for (const auto &row : m_rows) {
        const int id = row->id();
        if (done.contains(id)) {
            orig.push_back(std::make_unique<DBRow>(*row));
            taken.insert(id);
        } else if (const int oi = origIndex.value(id, -1); oi >= 0) {
            orig.push_back(std::make_unique<DBRow>(*m_origRows[size_t(oi)]));
            if (const int ran = partly.value(id); ran > 0)
                takeRanStatements(orig.back().get(), row.get(), ran);
            taken.insert(id);
        }
    }
    for (const auto &row : m_origRows) {
        const int id = row->id();
        if (taken.contains(id) || (done.contains(id) && !current.contains(id)))
            continue;
        orig.push_back(std::make_unique<DBRow>(*row));
        taken.insert(id);
    }
    m_origRows = std::move(orig);
    // The working baseline restarts from the accepted rows; in incremental
    // mode the next diff computes the remaining edits afresh from there
    // instead of replaying statements that were refused.
    copyList(m_tempRows, m_origRows);
    m_restartIncremental = m_incremental;
    m_tracked = false;

    m_statements = m_statements.mid(count);
    m_statementRows = m_statementRows.mid(count);
}

void DBTable::takeRanStatements(DBRow *base, const DBRow *row, int ran)
{
    Q_UNUSED(base);
    Q_UNUSED(row);
    Q_UNUSED(ran);
}

bool DBTable::synSave()
{
    DBObject::reset();
    m_saveReq->clear();
    m_saveReq->content() = diff();
    if (m_saveReq->synExec()) {
        apply();
        return true;
    }
    setError(m_saveReq->errorCode(), m_saveReq->errorText());
    // Cut off by a lost connection, the failed statement and those after it
    // live on as the controller's undo commands, sent again after the
    // reconnection: the table takes them as done, so that a later save does
    // not send them a second time.
    const bool heldBack = m_saveReq->isUndo() && m_saveReq->isSysError() && m_conn
        && m_conn->ctrl();
    acceptStatements(heldBack ? int(m_statements.size()) : m_saveReq->executed());
    return false;
}

// ---- Statement builders ----

void DBTable::appendWhere(QString &statement, DBRow *row) const
{
    if (!m_kols)
        return;
    bool first = true;
    for (int c = 0; c < m_kols->count(); ++c) {
        const DBKol *kol = m_kols->at(c);
        if (!kol->isKey())
            continue;
        statement += first ? QLatin1String(" where ") : QLatin1String(" and ");
        statement += kol->name();
        statement += QLatin1Char('=');
        statement += row->sqltext(c);
        first = false;
    }
}

bool DBTable::appendRowCondition(QString &statement, DBRow *row) const
{
    if (!m_kols)
        return false;
    bool first = true;
    for (int c = 0; c < m_kols->count(); ++c) {
        const DBKol *kol = m_kols->at(c);
        if (kol->type() == DBKol::Pwd || row->text(c).isEmpty())
            continue;
        statement += first ? QLatin1String(" where ") : QLatin1String(" and ");
        statement += kol->name() + QLatin1Char('=') + row->sqltext(c);
        first = false;
    }
    return !first;
}

QString DBTable::makeInsertValue(DBRow *row, int index, DBKol *kol)
{
    return kol->name() + QLatin1Char('=') + row->sqltext(index);
}

QString DBTable::makeUpdateValue(DBRow *oldRow, DBRow *row, int index, DBKol *kol)
{
    Q_UNUSED(oldRow);
    return kol->name() + QLatin1Char('=') + row->sqltext(index);
}

QStringList DBTable::makeInsert(DBRow *row)
{
    if (!m_kols)
        return {};
    QString s;
    if (m_directory && row->rowSource() != 0) {
        s = QLatin1String("update ") + tableInsert();
        appendWhere(s, row);
        s += QLatin1String(" controls LdapActiveSet=1");
        return {s};
    }
    QStringList assignments;
    for (int c = 0; c < m_kols->count(); ++c) {
        if (row->text(c).isEmpty())
            continue;
        const QString a = makeInsertValue(row, c, m_kols->at(c));
        if (!a.isEmpty())
            assignments.append(a);
    }
    s = QLatin1String("insert ") + tableInsert() + QLatin1String(" set ")
        + assignments.join(QLatin1String(", "));
    if (m_directory)
        s += QStringLiteral(" controls ProviderID=%1").arg(row->rowSource());
    return {s};
}

QStringList DBTable::makeUpdate(DBRow *oldRow, DBRow *row)
{
    if (!m_kols)
        return {};
    // Copies of one row not written since hold equal values.
    if (oldRow->sharesStorageWith(*row))
        return {};
    QStringList assignments;
    const int n = m_kols->count();
    for (int c = 0; c < n; ++c) {
        if (sameText(oldRow, row, c))
            continue;
        const QString a = makeUpdateValue(oldRow, row, c, m_kols->at(c));
        if (!a.isEmpty())
            assignments.append(a);
    }
    if (assignments.isEmpty())
        return {};
    QString s = QLatin1String("update ") + tableUpdate() + QLatin1String(" set ")
                + assignments.join(QLatin1String(", "));
    if (hasKey()) {
        appendWhere(s, oldRow);
    } else if (m_rows.size() > 1 || m_origRows.size() > 1) {
        // Several rows without a key: name the old row by all its values.
        if (!appendRowCondition(s, oldRow)) {
            UtDebugObject::s_instance->warning(
                "DBTable %s: a changed row without key columns and without values; no update.",
                m_name.toUtf8().constData());
            return {};
        }
    }
    if (m_directory)
        s += QStringLiteral(" controls ProviderID=%1").arg(row->rowSource());
    return {s};
}

QStringList DBTable::makeRemove(DBRow *row)
{
    QString s = QLatin1String("delete from ") + tableDelete();
    if (hasKey()) {
        appendWhere(s, row);
    } else if (!appendRowCondition(s, row)) {
        UtDebugObject::s_instance->warning(
            "DBTable %s: a removed row without key columns and without values; no delete.",
            m_name.toUtf8().constData());
        return {};
    }
    if (m_directory) {
        const int source = row->rowSource();
        if (source == 0) {
            s += QStringLiteral(" controls ProviderID=%1").arg(source);
        } else {
            s.replace(0, int(qstrlen("delete from")), QLatin1String("update"));
            s += QLatin1String(" controls LdapActiveReSet=1");
        }
    }
    return {s};
}
