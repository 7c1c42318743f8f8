#pragma once

#include "VCol.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

// The column registry of one list: the columns as declared by the list's
// owner, and the user's layout of them (order, shown columns, widths, sort
// column), remembered per user under "/Columns/<list>/" in the settings.
//
// Index kinds: the registry index is the order of add(); the list position
// is the place in the user's order of all columns; the visible position is
// the place among the shown columns (the header's visual index); the
// section is the header column a shown column got at the last header build.
//
// Stored layout: "ver" (integer, the list's layout version), "count"
// (integer, number of columns), "cols" (per column in registry order
// "position,shown,width", joined by ";"), "sort" ("position;order"). It is
// used only for the same version and column count; otherwise the declared
// defaults stay until the next change overwrites it.
//
// GUI thread only.
class VCols
{
public:
    static constexpr int maxColumns = 99;

    VCols();
    VCols(const VCols &other);
    VCols &operator=(const VCols &other);
    virtual ~VCols();

    void set(const QString &name, int version);

    // Append a column and return its registry index; -1 (nothing added)
    // once the registry is full. Width -1 is automatic.
    int add(const QString &title, const QString &name, std::uint32_t flags, int width = -1);
    int add(const QString &title, std::uint32_t resultIndex, std::uint32_t flags, int width = -1);
    int add(const QString &title, std::uint32_t resultIndex, const QString &name, std::uint32_t flags,
            int width = -1);

    int count() const { return int(m_cols.size()); }

    VCol *colDb(int registryIndex) const;
    VCol *colIndex(int visible) const;
    VCol *colSection(int section) const;
    // The column at a list position, or null.
    VCol *colReal(int position) const { return colDb(realIndexToDbColumn(position)); }
    int realIndexToDbColumn(int position) const;
    int visibleToRealListIndex(int visible) const;

    void setSorting(bool on);
    bool sorting() const { return m_sorting; }
    int sortColumn() const { return m_sortColumn; }
    int sortOrder() const { return m_sortOrder; }
    int version() const { return m_version; }
    bool isSortFlag() const;

    void load();
    void save();
    void reset();

    bool testVersion() const;
    bool testCount(const QString &cols) const;
    void loadColumn(int registryIndex, const QString &entry);
    QString saveColumn(int registryIndex) const;
    void loadSort();
    void saveSort();
    void setSort(int position, bool on);
    void resetSortFlags();

    // Header events, in visible positions.
    void changeListColumnIndex(int fromVisible, int toVisible);
    void changeListColumnWidth(int visible, int width);
    void changeListColumnSort(int visible, int order);

    void remapColumns();
    void setListSection(int registryIndex, int section);
    void setRealListIndex(int registryIndex, int position);
    void updateVisibleListIndexes();

    const QString &keyVer() const { return m_keyVer; }
    const QString &keyCols() const { return m_keyCols; }
    const QString &keyCount() const { return m_keyCount; }
    const QString &keySort() const { return m_keySort; }

private:
    int append(std::unique_ptr<VCol> col);
    // True when the columns' list positions are a permutation of 0..n-1.
    bool positionsArePermutation() const;

    QString m_keyVer;
    QString m_keyCols;
    QString m_keyCount;
    QString m_keySort;
    int m_version = 0;
    int m_sortColumn = -1;
    int m_sortOrder = -1;
    bool m_sorting = true;
    std::vector<std::unique_ptr<VCol>> m_cols;
    std::vector<std::unique_ptr<VCol>> m_defaultCols;
    std::map<int, int> m_listMap;
    std::map<int, int> m_sectionMap;
};
