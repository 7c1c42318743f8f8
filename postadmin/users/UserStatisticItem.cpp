/*
 * Formats and orders the cells of one statistics row. showCol() turns the quota and login time
 * columns into text, in two forms chosen by m_export: a combined cell with its count for the
 * statistics list, the bare figure for the export list. For the number columns sorting ignores
 * that text: numericSortKey() and operator< go back to the figures in the row, and a time column
 * sorts by its matching count column.
 */
#include "UserStatisticItem.h"

#include "DBRow.h"
#include "StatisticTextBrowser.h"
#include "VCol.h"
#include "VCols.h"
#include "VpbUtCombo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTreeWidget>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("UserStatisticItem", text);
}

const QString userColumn = QStringLiteral("User");
const QString storageColumn = QStringLiteral("QuotaStorage");
const QString timePrefix = QStringLiteral("LoginTime");

} // namespace

UserStatisticItem::UserStatisticItem(QTreeWidget *list, DBRow *row, VCols *cols, bool forExport)
    : VListViewItem(list, row, cols), m_export(forExport)
{
}

QString UserStatisticItem::timeToDDMMYYYY(qint64 t)
{
    if (t == 0)
        return QString();
    const QDateTime when = QDateTime::fromSecsSinceEpoch(t, Qt::LocalTime);
    const QDate d = when.date();
    const QTime h = when.time();
    return QString::asprintf("%d.%d.%d %d:%02d:%02d", d.day(), d.month(), d.year(), h.hour(),
                             h.minute(), h.second());
}

// Text that is no number counts as 0 and gives "0 bytes". 1023 still prints as plain bytes; 1024
// is the first value with a rounded size.
QString UserStatisticItem::quotaStorage(const QString &bytes)
{
    const qint64 value = bytes.trimmed().toLongLong();
    if (value > 1023) {
        const QString digits = QString::number(value);
        return StatisticTextBrowser::formatBytes(digits) + QStringLiteral(" (")
            + StatisticTextBrowser::formatNumber(digits) + QLatin1Char(' ') + tr("bytes") + QLatin1Char(')');
    }
    return QString::number(value) + QLatin1Char(' ') + tr("bytes");
}

QString UserStatisticItem::getCountColumnFromTimeColumn(const QString &column)
{
    QString out = column;
    out.replace(QLatin1String("Time"), QLatin1String("Count"));
    return out;
}

QString UserStatisticItem::showQuotaStorage(const QString &bytes) const
{
    if (m_export)
        return quotaStorage(bytes);
    return tr("Disk space:") + QLatin1Char(' ') + quotaStorage(bytes) + QStringLiteral(", ")
        + tr("item count:") + QLatin1Char(' ') + rowText(QStringLiteral("QuotaMessage"));
}

QString UserStatisticItem::showTime(const QString &time, const QString &countColumn) const
{
    const qint64 t = time.trimmed().toLongLong();
    // Zero or less stands for no login: the export cell stays empty, and the statistics list shows
    // the count without a last time.
    if (m_export)
        return t > 0 ? timeToDDMMYYYY(t) : QString();
    QString text = tr("Login count: ") + rowText(countColumn);
    if (t > 0)
        text += tr(",  last: ") + timeToDDMMYYYY(t);
    return text;
}

// Returns true for a cell it has filled. False leaves the column to the caller, which is the way
// of the user column and of the export list's separate count columns.
bool UserStatisticItem::showCol(const VCol &col)
{
    if (col.m_name == storageColumn) {
        setText(col.m_section, showQuotaStorage(rowText(col.m_name)));
        return true;
    }
    if (col.m_name.startsWith(timePrefix)) {
        setText(col.m_section, showTime(rowText(col.m_name), getCountColumnFromTimeColumn(col.m_name)));
        return true;
    }
    return false;
}

qint64 UserStatisticItem::number(const QString &column) const
{
    return rowText(column).trimmed().toLongLong();
}

const VCol *UserStatisticItem::columnOf(int section) const
{
    return m_columns ? m_columns->colSection(section) : nullptr;
}

int UserStatisticItem::compareQuota(const VBaseListItem *other) const
{
    // An item of another type, or none, counts as 0.
    const auto *o = dynamic_cast<const UserStatisticItem *>(other);
    return vpbUtCompareNums<qint64>(number(storageColumn), o ? o->number(storageColumn) : 0, false);
}

int UserStatisticItem::compareCount(const VBaseListItem *other, const QString &column) const
{
    const auto *o = dynamic_cast<const UserStatisticItem *>(other);
    return vpbUtCompareNums<qint64>(number(column), o ? o->number(column) : 0, false);
}

std::optional<qint64> UserStatisticItem::numericSortKey(int column) const
{
    const VCol *col = columnOf(column);
    if (!col || col->m_name == userColumn)
        return std::nullopt;
    if (col->m_name == storageColumn)
        return number(storageColumn);
    // Names without "Time" come back unchanged, so QuotaMessage sorts by its own number while
    // LoginTimeIMAP sorts by LoginCountIMAP.
    return number(getCountColumnFromTimeColumn(col->m_name));
}

bool UserStatisticItem::sortNumber(int column, qint64 *number) const
{
    const std::optional<qint64> key = numericSortKey(column);
    if (!key)
        return false;
    *number = *key;
    return true;
}

bool UserStatisticItem::sortsByText(int column) const
{
    return !numericSortKey(column).has_value();
}

// The sort column comes from the tree, so an item outside a tree, an unknown column or an item of
// another type falls back to the base class order. The choice of figures must agree with
// numericSortKey(), or a list would sort differently by the two ways.
bool UserStatisticItem::operator<(const QTreeWidgetItem &other) const
{
    const QTreeWidget *view = treeWidget();
    const VCol *col = view ? columnOf(view->sortColumn()) : nullptr;
    const auto *o = dynamic_cast<const UserStatisticItem *>(&other);
    if (!col || !o || col->m_name == userColumn)
        return VListViewItem::operator<(other);
    if (col->m_name == storageColumn)
        return compareQuota(o) < 0;
    return compareCount(o, getCountColumnFromTimeColumn(col->m_name)) < 0;
}
