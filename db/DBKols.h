#pragma once

#include "DBKol.h"
#include "DBRowLayout.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

struct DBCOL;

// The column set of one table: owns its columns, in column order, and finds
// them by name ignoring case.
class DBKols
{
public:
    DBKols();
    // From a static column set, up to the entry whose name is null.
    explicit DBKols(const DBCOL *columns);
    // A copy of type, name and key flags of every column; result indices unset.
    DBKols(const DBKols &other);
    DBKols &operator=(const DBKols &) = delete;

    // Appends the column and takes it over; a null pointer is ignored.
    void append(DBKol *column);

    int count() const { return int(m_kols.size()); }
    bool isEmpty() const { return m_kols.empty(); }
    DBKol *at(int index) const { return m_kols.at(size_t(index)).get(); }
    DBKol *operator[](int index) const { return at(index); }

    // Index of the first column of that name, compared in lower case; -1 and
    // a debug warning when there is none.
    int kolIndex(const QString &name) const;
    // The same without the warning.
    int indexOf(const QString &name) const;
    bool hasKey() const;
    // Where the rows of this set keep their values (made again by append).
    const DBRowLayout *layout() const { return m_layout.data(); }

    auto begin() const { return m_kols.begin(); }
    auto end() const { return m_kols.end(); }

private:
    std::vector<std::unique_ptr<DBKol>> m_kols;
    QHash<QString, int> m_index; // lower-case name -> first column of that name
    QHash<QString, int> m_asNamed; // name as declared -> the same column
    QExplicitlySharedDataPointer<DBRowLayout> m_layout;
};
