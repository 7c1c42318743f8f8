#pragma once

#include "DBKols.h"
#include "DBRowData.h"
#include "DBValBase.h"

#include <QString>

#include <memory>
#include <vector>

class DBTable;

// One row of a client-side table: one typed value per column of its column
// set, addressed by index or by column name. The row shares the column set,
// so a copied row stays usable after its source table is gone.
//
// The values live in one compact buffer (DBRowData) that copies of the row
// share until one of them is written. value() hands out a value object of
// the column's class; from then on that object holds the column's value for
// this row (writes through it count), and copies of the row take its value.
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
    // A new row id and the given values (of the set's layout).
    DBRow(std::shared_ptr<const DBKols> kols, DBRowData data, bool directory);
    DBRow(const DBRow &other);
    DBRow &operator=(const DBRow &other);
    ~DBRow();

    int id() const { return m_id; }
    bool isMatched() const { return m_matched; }
    void setMatched(bool matched) { m_matched = matched; }
    bool isDirectory() const { return m_directory; }
    void setDirectory(bool directory)
    {
        m_directory = directory;
        written(false);
    }
    const std::shared_ptr<const DBKols> &kols() const { return m_kols; }

    int count() const { return m_data.count(); }
    // A value handed out may be written without the row knowing: the table
    // checks such a row at every statement computation.
    DBValBase *value(int index) const;
    DBValBase *value(const QString &name) const;

    // Empty for an index outside the values or an unknown name.
    QString text(int index) const;
    // The value of a whole-number column without making its text (0 when
    // null): for loops over many rows. False where the column holds
    // another kind or its value object was handed out: read text() then.
    bool integer(int index, qint64 *value) const;
    // The second argument is accepted for the callers that pass it; it
    // changes nothing.
    QString text(const char *name, bool = true) const;
    QString text(const QString &name) const;
    QString sqltext(int index) const;
    bool isNull(int index) const;
    // The value's text is empty (also for an index outside the values).
    bool isEmpty(int index) const;

    // An index outside the values or an unknown name is ignored.
    void set(int index, const QString &text);
    void set(const char *name, const QString &text);
    void set(const QString &name, const QString &text);
    void set(const char *name, qint64 number);

    // True when the two rows' values of the column have equal texts, an
    // empty text equalling a null one.
    bool sameText(int index, const DBRow &other) const;
    // As sameText, the texts compared ignoring case.
    bool sameTextIgnoringCase(int index, const DBRow &other) const;
    // True when the two rows hold the very same value buffer (copies of one
    // row not written since): all their values are equal.
    bool sharesStorageWith(const DBRow &other) const;
    // The number of rows holding this row's value buffer.
    int storageUseCount() const { return m_data.useCount(); }
    // The bytes this row's values take (the shared buffer counted whole).
    std::size_t storageBytes() const;

    // The row's "$RowSource" number: 0 when empty or not a number.
    int rowSource() const;

    // Directory rows only; other rows leave the statement as it is.
    void appendUpdateLDAP(QString &statement) const;
    void appendInsertLDAP(QString &statement) const;
    void appendRemoveLDAP(QString &statement) const;

    // Gives a row without values one empty value per column of its set.
    void allocEmptyValues();
    static DBValBase *newValue(uint32_t type);

private:
    // The table whose current row this is learns of every write (and of
    // every value handed out), so that its statement computation can look
    // at the rows written since the last one alone. Copies have no owner.
    friend class DBTable;
    void written(bool handedOut) const;

    int indexOf(const QString &name) const;
    DBValBase *handedOut(int index) const
    {
        return m_handedOut && size_t(index) < m_handedOut->size() ? (*m_handedOut)[size_t(index)].get() : nullptr;
    }
    // The values with those handed out written back into the buffer.
    DBRowData effectiveData() const;

    DBRowData m_data;
    std::shared_ptr<const DBKols> m_kols;
    mutable std::unique_ptr<std::vector<std::unique_ptr<DBValBase>>> m_handedOut;
    DBTable *m_owner = nullptr;
    int m_id;
    bool m_matched = false;
    bool m_directory = false;
    // Reported to the owner since its last statement computation.
    mutable bool m_reported = false;
    // Listed with the owner's key digests as written since they were made.
    mutable bool m_keyDigestListed = false;
};
