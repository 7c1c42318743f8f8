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
    allocEmptyValues();
}

DBRow::DBRow(const DBRow &other)
    : m_kols(other.m_kols), m_id(other.m_id), m_matched(false), m_directory(other.m_directory)
{
    m_values.reserve(other.m_values.size());
    for (const auto &v : other.m_values)
        m_values.emplace_back(v->clone());
}

DBRow &DBRow::operator=(const DBRow &other)
{
    if (this == &other)
        return *this;
    std::vector<std::unique_ptr<DBValBase>> values;
    values.reserve(other.m_values.size());
    for (const auto &v : other.m_values)
        values.emplace_back(v->clone());
    m_values = std::move(values);
    m_kols = other.m_kols;
    m_id = other.m_id;
    m_directory = other.m_directory;
    return *this;
}

DBRow::~DBRow() = default;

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
    if (!m_kols)
        return;
    m_values.reserve(m_values.size() + size_t(m_kols->count()));
    for (const auto &kol : *m_kols)
        m_values.emplace_back(newValue(kol->type()));
}

int DBRow::indexOf(const QString &name) const
{
    return m_kols ? m_kols->kolIndex(name) : -1;
}

DBValBase *DBRow::value(int index) const
{
    return index >= 0 && index < count() ? m_values[size_t(index)].get() : nullptr;
}

DBValBase *DBRow::value(const QString &name) const
{
    return value(indexOf(name));
}

QString DBRow::text(int index) const
{
    const DBValBase *v = value(index);
    return v ? v->text() : QString();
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
    const DBValBase *v = value(index);
    return v ? v->sqltext() : QString();
}

void DBRow::set(int index, const QString &text)
{
    if (DBValBase *v = value(index))
        v->set(text);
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

void DBRow::appendInsertLDAP(QString &statement) const
{
    if (!m_directory)
        return;
    if (rowSource() == 0)
        appendUpdateLDAP(statement);
    else
        statement += QLatin1String(" controls LdapActiveSet=1");
}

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
