/*
 * Keeps the list of table definitions behind a reader-writer lock. add() checks a definition
 * completely before it takes the lock, so a refused table leaves the list untouched. Lookups
 * return copies, so callers can go on using a definition after another thread has replaced or
 * removed it.
 */
#include "SimCatalogue.h"

#include <QSet>

#include <mutex>

// Returns the position of the first match, or -1 when no column has that name.
int SimTable::columnIndex(const QString &column) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool SimTable::hasKey() const
{
    return std::any_of(columns.cbegin(), columns.cend(), [](const SimColumnDef &c) { return c.key; });
}

bool SimCatalogue::isValidName(const QString &name)
{
    // A hyphen is allowed inside a name but not at its start; a digit may come first.
    if (name.isEmpty() || name.front() == u'-')
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == '_' || u == '$' || u == ':' || u == '.' || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

bool SimCatalogue::add(const SimTable &table, QString *error)
{
    // The caller may pass no error string, so the reason is stored only when there is a place for
    // it.
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!isValidName(table.name))
        return refuse(QStringLiteral("invalid table name \"%1\"").arg(table.name));
    if (table.columns.isEmpty())
        return refuse(QStringLiteral("table %1 has no columns").arg(table.name));
    QSet<QString> seen;
    for (const SimColumnDef &c : table.columns) {
        if (!isValidName(c.name))
            return refuse(QStringLiteral("invalid column name \"%1\"").arg(c.name));
        // The range runs from SimType::String to SimType::IdList; Void (0) is refused, since a
        // column must hold a value.
        if (c.type < 1 || c.type > 8)
            return refuse(QStringLiteral("column %1 has no value type").arg(c.name));
        // Lower-casing both sides makes "Name" and "name" clash, matching the case-blind search in
        // columnIndex().
        if (seen.contains(c.name.toLower()))
            return refuse(QStringLiteral("column %1 appears twice").arg(c.name));
        seen.insert(c.name.toLower());
    }
    const std::unique_lock lock(m_lock);
    for (SimTable &t : m_tables) {
        if (t.name.compare(table.name, Qt::CaseInsensitive) == 0) {
            // Replacing in place keeps the table's position in tables() and ensures that a name
            // occurs only once, which is why remove() can stop at its first match.
            t = table;
            return true;
        }
    }
    m_tables.append(table);
    return true;
}

std::optional<SimTable> SimCatalogue::table(const QString &name) const
{
    const std::shared_lock lock(m_lock);
    for (const SimTable &t : m_tables) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    }
    return std::nullopt;
}

QList<SimTable> SimCatalogue::tables() const
{
    const std::shared_lock lock(m_lock);
    return m_tables;
}

bool SimCatalogue::remove(const QString &name)
{
    const std::unique_lock lock(m_lock);
    for (qsizetype i = 0; i < m_tables.size(); ++i) {
        if (m_tables.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            m_tables.removeAt(i);
            return true;
        }
    }
    return false;
}
