#pragma once

#include "DBKols.h"
#include "DBValBase.h"

#include <QString>

#include <memory>
#include <vector>

class DBTable;

// One row of a client-side table: one typed value per column of its column
// set, addressed by index or by column name. The row shares the column set,
// so a copied row stays usable after its source table is gone.
//
// Row ids come from one process-wide counter; copies keep the id of the row
// they copy, so the copies of one row in a table's row lists can be matched.
class DBRow
{
public:
    // A new row id, the table's directory mark and one empty value per
    // column of the table's set.
    explicit DBRow(const DBTable *table);
    // A new row id and one empty value per column of the set.
    explicit DBRow(std::shared_ptr<const DBKols> kols, bool directory = false);
    DBRow(const DBRow &other);
    DBRow &operator=(const DBRow &other);
    ~DBRow();

    int id() const { return m_id; }
    bool isMatched() const { return m_matched; }
    void setMatched(bool matched) { m_matched = matched; }
    bool isDirectory() const { return m_directory; }
    void setDirectory(bool directory) { m_directory = directory; }
    const std::shared_ptr<const DBKols> &kols() const { return m_kols; }

    int count() const { return int(m_values.size()); }
    DBValBase *value(int index) const;
    DBValBase *value(const QString &name) const;

    // Empty for an index outside the values or an unknown name.
    QString text(int index) const;
    // The second argument is accepted for the callers that pass it; it
    // changes nothing.
    QString text(const char *name, bool = true) const;
    QString text(const QString &name) const;
    QString sqltext(int index) const;

    // An index outside the values or an unknown name is ignored.
    void set(int index, const QString &text);
    void set(const char *name, const QString &text);
    void set(const QString &name, const QString &text);
    void set(const char *name, qint64 number);

    // The row's "$RowSource" number: 0 when empty or not a number.
    int rowSource() const;

    // Directory rows only; other rows leave the statement as it is.
    void appendUpdateLDAP(QString &statement) const;
    void appendInsertLDAP(QString &statement) const;
    void appendRemoveLDAP(QString &statement) const;

    // Appends one empty value per column of the set.
    void allocEmptyValues();
    static DBValBase *newValue(uint32_t type);

private:
    int indexOf(const QString &name) const;

    std::vector<std::unique_ptr<DBValBase>> m_values;
    std::shared_ptr<const DBKols> m_kols;
    int m_id;
    bool m_matched = false;
    bool m_directory = false;
};
