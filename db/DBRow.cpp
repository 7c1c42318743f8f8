/*
 * Gives one table row its values by index or by column name, over a buffer that copies of the row
 * share. For each column, a value object handed out by value() takes precedence over m_data, whose
 * bytes for that column may then be out of date. Copying or assigning a row folds such objects
 * back into a buffer through effectiveData. Value changes are reported to the owning table, if
 * there is one, through written. The LDAP helpers extend an SQL statement according to the row's
 * source number.
 */
#include "DBRow.h"

#include "DBBinary.h"
#include "DBIdList.h"
#include "DBInt.h"
#include "DBInt64.h"
#include "DBIpAddr.h"
#include "DBPort.h"
#include "DBRawStr.h"
#include "DBStr.h"
#include "DBTable.h"
#include "UtDebugObject.h"

#include <atomic>

namespace {

// Relaxed increments are enough: the ids need only be distinct across threads, and no other data
// is published through the counter.
std::atomic<int> s_nextRowId{0};

const QString rowSourceColumn = QStringLiteral("$RowSource");

} // namespace

DBRow::DBRow(const DBTable *table)
    : DBRow(table ? table->kolsShared() : nullptr, table && table->isDirectory())
{
}

DBRow::DBRow(std::shared_ptr<const DBKols> kols, bool directory)
    : m_kols(std::move(kols)), m_id(s_nextRowId.fetch_add(1, std::memory_order_relaxed)),
      m_directory(directory)
{
    // With a null column set this does nothing: the row stays at count() 0, its texts are empty
    // and writes to it are ignored.
    allocEmptyValues();
}

DBRow::DBRow(std::shared_ptr<const DBKols> kols, DBRowData data, bool directory)
    : m_data(std::move(data)), m_kols(std::move(kols)),
      m_id(s_nextRowId.fetch_add(1, std::memory_order_relaxed)), m_directory(directory)
{
}

// The matched mark starts false whatever the source has. Handed-out objects stay with the source;
// only their present values come along, in the buffer.
DBRow::DBRow(const DBRow &other)
    : m_data(other.effectiveData()), m_kols(other.m_kols), m_id(other.m_id), m_matched(false),
      m_directory(other.m_directory)
{
}

// m_matched and m_owner stay as they are, so a table's current row still reports to its table
// after being assigned to. Pointers got earlier from value() on this row die with m_handedOut.
DBRow &DBRow::operator=(const DBRow &other)
{
    if (this == &other)
        return *this;
    m_data = other.effectiveData();
    m_handedOut.reset();
    m_kols = other.m_kols;
    m_id = other.m_id;
    m_directory = other.m_directory;
    written(false);
    return *this;
}

void DBRow::written(bool handedOut) const
{
    if (m_owner)
        m_owner->rowWritten(this, handedOut);
}

DBRow::~DBRow() = default;

// The local copy shares the buffer until an assign has to write, so m_data itself stays untouched.
// A handed-out number equal to the stored one therefore costs no new buffer.
DBRowData DBRow::effectiveData() const
{
    DBRowData data = m_data;
    if (m_handedOut) {
        for (size_t c = 0; c < m_handedOut->size(); ++c) {
            if (const DBValBase *v = (*m_handedOut)[c].get())
                data.assign(int(c), *v);
        }
    }
    return data;
}

// The caller owns the returned object.
DBValBase *DBRow::newValue(uint32_t type)
{
    switch (type) {
    case DBKol::Int: return new DBInt;
    case DBKol::Int64: return new DBInt64;
    case DBKol::IpAddr: return new DBIpAddr;
    case DBKol::Binary: return new DBBinary;
    case DBKol::Port: return new DBPort;
    case DBKol::IdList: return new DBIdList;
    case DBKol::RawString: return new DBRawStr;
    default: return new DBStr; // STRING, PWD and every other code
    }
}

void DBRow::allocEmptyValues()
{
    if (!m_kols || m_data.layout())
        return;
    m_data = DBRowData(m_kols->layout());
    written(false);
}

int DBRow::indexOf(const QString &name) const
{
    return m_kols ? m_kols->kolIndex(name) : -1;
}

// The row owns the object and returns the same one on later calls, until the row is assigned to or
// destroyed. The vector is made on first use, so a row that is only read through text() carries
// none.
DBValBase *DBRow::value(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    // Reported on each call, also for an object already out, since the caller may write through
    // the pointer afterwards.
    written(true);
    if (DBValBase *v = handedOut(index))
        return v;
    if (!m_handedOut)
        m_handedOut = std::make_unique<std::vector<std::unique_ptr<DBValBase>>>(size_t(count()));
    std::unique_ptr<DBValBase> v(newValue(m_data.layout()->slot(index).type));
    m_data.read(index, *v);
    (*m_handedOut)[size_t(index)] = std::move(v);
    return (*m_handedOut)[size_t(index)].get();
}

DBValBase *DBRow::value(const QString &name) const
{
    return value(indexOf(name));
}

QString DBRow::text(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    if (const DBValBase *v = handedOut(index))
        return v->text();
    return m_data.text(index);
}

bool DBRow::integer(int index, qint64 *value) const
{
    // A handed-out object may hold a newer value than the buffer, so the buffer must not answer
    // for it.
    if (index < 0 || index >= count() || handedOut(index))
        return false;
    return m_data.integer(index, value);
}

QString DBRow::text(const char *name, bool) const
{
    return text(indexOf(QString::fromUtf8(name)));
}

QString DBRow::text(const QString &name) const
{
    return text(indexOf(name));
}

QString DBRow::sqltext(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    if (const DBValBase *v = handedOut(index))
        return v->sqltext();
    return m_data.sqltext(index);
}

bool DBRow::isNull(int index) const
{
    if (index < 0 || index >= count())
        return false;
    if (const DBValBase *v = handedOut(index))
        return v->isNull();
    return m_data.isNull(index);
}

bool DBRow::isEmpty(int index) const
{
    return text(index).isEmpty();
}

void DBRow::set(int index, const QString &text)
{
    if (index < 0 || index >= count())
        return;
    written(false);
    // Once an object is out, only it is updated: a write to the buffer would be overwritten by the
    // object's value in effectiveData.
    if (DBValBase *v = handedOut(index)) {
        v->set(text);
        return;
    }
    m_data.set(index, text);
}

void DBRow::set(const char *name, const QString &text)
{
    set(indexOf(QString::fromUtf8(name)), text);
}

void DBRow::set(const QString &name, const QString &text)
{
    set(indexOf(name), text);
}

void DBRow::set(const char *name, qint64 number)
{
    set(name, QString::number(number));
}

bool DBRow::sharesStorageWith(const DBRow &other) const
{
    return !m_handedOut && !other.m_handedOut && m_data.sharesWith(other.m_data);
}

std::size_t DBRow::storageBytes() const
{
    return m_data.byteSize();
}

// Tries the cheap comparisons first: the same buffer, then the stored bytes if both columns have
// the same klass, or the two value objects if both are out. When only one is out, the klasses
// differ or the index is outside a row, the texts decide; a column that neither row has counts as
// equal.
bool DBRow::sameText(int index, const DBRow &other) const
{
    const bool inside = index >= 0 && index < count();
    const bool otherInside = index >= 0 && index < other.count();
    if (inside && otherInside) {
        const DBValBase *a = handedOut(index);
        const DBValBase *b = other.handedOut(index);
        if (!a && !b) {
            if (m_data.sharesWith(other.m_data))
                return true;
            if (m_data.layout()->slot(index).klass == other.m_data.layout()->slot(index).klass)
                return m_data.sameValue(index, other.m_data, index);
        } else if (a && b) {
            return a->sameText(*b);
        }
    }
    const QString ta = text(index);
    const QString tb = other.text(index);
    return (ta.isEmpty() && tb.isEmpty()) || ta == tb;
}

// Unlike sameText, this compares two handed-out objects by their texts.
bool DBRow::sameTextIgnoringCase(int index, const DBRow &other) const
{
    const bool inside = index >= 0 && index < count();
    const bool otherInside = index >= 0 && index < other.count();
    if (inside && otherInside && !handedOut(index) && !other.handedOut(index)) {
        if (m_data.sharesWith(other.m_data))
            return true;
        if (m_data.layout()->slot(index).klass == other.m_data.layout()->slot(index).klass)
            return m_data.sameValueIgnoringCase(index, other.m_data, index);
    }
    const QString ta = text(index);
    const QString tb = other.text(index);
    return (ta.isEmpty() && tb.isEmpty()) || ta.compare(tb, Qt::CaseInsensitive) == 0;
}

// "7" gives 7, while "7a" and a row without the column give 0.
int DBRow::rowSource() const
{
    bool ok = false;
    const int source = text(rowSourceColumn).trimmed().toInt(&ok, 10);
    return ok ? source : 0;
}

void DBRow::appendUpdateLDAP(QString &statement) const
{
    if (!m_directory)
        return;
    statement += QStringLiteral(" controls ProviderID=%1").arg(rowSource());
}

// Source 0 appends " controls ProviderID=0"; any other source appends the active-set control
// instead of its number.
void DBRow::appendInsertLDAP(QString &statement) const
{
    if (!m_directory)
        return;
    if (rowSource() == 0)
        appendUpdateLDAP(statement);
    else
        statement += QLatin1String(" controls LdapActiveSet=1");
}

// With source 3, "delete from t where a=1" becomes "update t where a=1 controls
// LdapActiveReSet=1". The prefix must match in case and stand at the very start.
void DBRow::appendRemoveLDAP(QString &statement) const
{
    if (!m_directory)
        return;
    if (rowSource() == 0) {
        appendUpdateLDAP(statement);
        return;
    }
    static const QLatin1String deleteFrom("delete from");
    if (!statement.startsWith(deleteFrom)) {
        UtDebugObject::s_instance->warning(
            "DBRow::appendRemoveLDAP: statement does not begin with \"delete from\"; left as it is.");
        return;
    }
    statement.replace(0, deleteFrom.size(), QLatin1String("update"));
    statement += QLatin1String(" controls LdapActiveReSet=1");
}
