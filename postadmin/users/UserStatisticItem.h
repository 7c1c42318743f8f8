#pragma once

#include "VListViewItem.h"

#include <QString>

#include <optional>

class DBRow;
class VCols;

// A row of the user statistics: one row of a "ShowUserStats" result shown
// either in the statistics list (a quota cell and one cell per protocol
// with login count and last login) or in the export list (each figure in
// its own cell). The statistics list sorts the quota by bytes and a
// protocol by its login count, both as 64-bit numbers.
class UserStatisticItem : public VListViewItem
{
public:
    UserStatisticItem(QTreeWidget *list, DBRow *row, VCols *cols, bool forExport);

    bool showCol(const VCol &col) override;
    bool sortsByText(int column) const override;
    bool operator<(const QTreeWidgetItem &other) const override;

    // The number a numeric column sorts by (the quota's bytes, a
    // protocol's login count); none for a column sorted by its text.
    std::optional<qint64> numericSortKey(int column) const;
    // The same number for a long list's sort.
    bool sortNumber(int column, qint64 *number) const override;

    // A Unix time in local time as day.month.year hour:minutes:seconds
    // ("%d.%d.%d %d:%02d:%02d": day, month and hour without leading zeros);
    // the empty text for 0.
    static QString timeToDDMMYYYY(qint64 t);

    // The size text of a byte count: "N bytes" up to 1023, above that the
    // rounded size and the exact count ("1.5 kB (1 536 bytes)").
    static QString quotaStorage(const QString &bytes);
    // The count column of a protocol's time column ("LoginTimePOP3" ->
    // "LoginCountPOP3"); other names unchanged.
    static QString getCountColumnFromTimeColumn(const QString &column);

    QString showQuotaStorage(const QString &bytes) const;
    QString showTime(const QString &time, const QString &countColumn) const;
    int compareQuota(const VBaseListItem *other) const;
    int compareCount(const VBaseListItem *other, const QString &column) const;

private:
    qint64 number(const QString &column) const;
    // The column a list section shows, or null.
    const VCol *columnOf(int section) const;

    bool m_export = false;
};
