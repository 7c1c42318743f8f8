#pragma once

#include "VCellTexts.h"

#include <QCollator>
#include <QString>
#include <QTreeWidgetItem>

#include <memory>
#include <vector>

class DBRow;
class VCol;
class VCols;

// A list row bound to one server row: it fills its cells from the row
// through the list's column registry. The item never owns its row; when
// m_keepShownRow is set (by derived items that paint from what was last
// shown) it owns a copy of the row as it was last shown.
class VBaseListItem : public QTreeWidgetItem
{
public:
    // Item types, so that a list can tell its own rows apart quickly; they
    // are reserved for the rows derived from this class.
    enum ItemType { PlainType = QTreeWidgetItem::UserType + 1, CheckType = QTreeWidgetItem::UserType + 2 };

    VBaseListItem(QTreeWidget *view, DBRow *row, VCols *cols, int type);
    VBaseListItem(QTreeWidgetItem *parent, DBRow *row, VCols *cols, int type);
    VBaseListItem(QTreeWidget *view, QTreeWidgetItem *after, DBRow *row, VCols *cols, int type);
    ~VBaseListItem() override;

    VBaseListItem(const VBaseListItem &) = delete;
    VBaseListItem &operator=(const VBaseListItem &) = delete;

    virtual QString templateName() const;
    virtual DBRow *getRow() const;
    // Fills every shown column's cell: showCol() first, showColDefault()
    // where that declines.
    virtual void show();
    virtual bool isEditable() const;
    virtual bool isRemovable() const;
    virtual void showColDefault(const VCol &col) = 0;
    virtual bool showCol(const VCol &col);

    // Rows compare by the shown texts of the sort column, locale-aware;
    // derived rows may compare otherwise. The collation key of the sorted
    // column is kept until that cell's text changes.
    bool operator<(const QTreeWidgetItem &other) const override;
    // Texts (display and edit role are one) go into the row's own store;
    // other roles as QTreeWidgetItem keeps them.
    void setData(int column, int role, const QVariant &value) override;
    QVariant data(int column, int role) const override;
    // The same as setText(), without a QVariant in between.
    void setCellText(int column, const QString &text);
    // The number of cells the row has: those given a text or other data.
    int cellCount() const;
    // Shows an icon that outlives the row (one kept for all rows of its
    // kind) in the section's cell without a copy of its own; null for
    // none. One section of the row at a time; an icon set on the cell
    // with setIcon() comes first.
    void setSharedIcon(int section, const QIcon *icon);
    // The collator rows compare with (one per thread, for the default locale).
    static const QCollator &collator();
    // The key the column's text sorts by, made elsewhere with a collator
    // for the default locale (on another thread, or one the row handed
    // over and gets back); kept until the cell's text changes.
    void setSortKey(int column, std::unique_ptr<QCollatorSortKey> key);
    bool hasSortKey(int column) const;
    // Hands over the key kept for a column (a long list's rows hand theirs
    // to its sort, which lets go of them once the order is found); the
    // next comparison that needs it makes it again.
    std::unique_ptr<QCollatorSortKey> takeSortKey();
    // The key made for the column with this thread's collator as collator()
    // last gave it; null without. For loops over many rows: collator()
    // once, then this for each row.
    const QCollatorSortKey *preparedSortKey(int column) const;
    // Whether the row sorts the column by the collation key of its cell
    // text, as this class's operator< does. Rows that compare the column
    // otherwise return false: no text key is made for it, and a long
    // list's sort asks their operator< instead.
    virtual bool sortsByText(int column) const;
    // The number the row sorts the column by, for rows that compare the
    // column by numbers: rows of one class that give numbers for a column
    // compare there as the numbers do, so that a long list sorts them by
    // their numbers alone. None (false) by default.
    virtual bool sortNumber(int column, qint64 *number) const;
    // Makes the rows' keys for the column, on several threads when there
    // are many: the rows' texts are read there while the caller waits.
    static void makeSortKeys(const std::vector<VBaseListItem *> &rows, int column);

    // For a sort into an order found beforehand: while it is on, list rows
    // compare by the places given with setSortRank() alone (sorts on the
    // GUI thread only).
    static void setRankedSort(bool on);
    static bool isRankedSort();
    void setSortRank(int rank) { m_sortRank = rank; }

    // The copy of the row as it was last shown (only with m_keepShownRow).
    const DBRow *shownRow() const { return m_shownRow.get(); }

    // Writable by the owning list form, which swaps rows between items when
    // it changes their order.
    DBRow *m_row = nullptr;

protected:
    // The display text of the named column of the row; empty without a row.
    QString rowText(const QString &name) const;
    // The same for the list column's server column, found by index.
    QString rowText(const VCol &col) const;
    // Writes a number into the named column of the row; nothing without a row.
    void setRowValue(const QString &name, qint64 value);
    // The row's display text in the column's cell.
    void showRowText(const VCol &col);

    VCols *m_columns = nullptr;
    bool m_keepShownRow = false;

private:
    int m_sortRank = 0;

    void replaceShownRow();
    // Passes a cell's change on to the list the row is in.
    void noticeCellChanged(int column);
    // The alignment show() gave the section's cell; invalid without.
    QVariant shownAlignment(int section) const;
    const QCollatorSortKey &sortKey(int column, const QCollator &collator) const;

    // Held apart from the row: Qt's key has no moving constructor, and a
    // long list hands over its rows' keys without copying them.
    mutable std::unique_ptr<QCollatorSortKey> m_sortKey;
    mutable int m_sortKeyColumn = -1;
    mutable int m_sortKeyGeneration = 0;

    std::unique_ptr<DBRow> m_shownRow;

    // Made while its list collected rows, until they went in (see
    // VListView::collect): only such a row can be one that waits.
    friend class VListView;
    bool m_waitsToGoIn = false;

    VCellTexts m_texts;
    const QIcon *m_sharedIcon = nullptr;
    qint16 m_sharedIconSection = -1;
    // What show() gave the first sections, two bits each (VCol::Alignment
    // as 1 left, 2 right, 3 centred; 0 none).
    static constexpr int shownAlignmentSections = 32;
    quint64 m_shownAlignments = 0;
};
