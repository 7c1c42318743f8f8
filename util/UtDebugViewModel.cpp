/*
 * Keeps the message rows in one list, oldest first, and tells attached views about each change.
 * Changes are wrapped in the begin and end calls Qt requires; without them views and selections
 * would go on using stale row numbers.
 */
#include "UtDebugViewModel.h"

#include "UtDebugDevice.h"

#include <QBrush>

UtDebugViewModel::UtDebugViewModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int UtDebugViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant UtDebugViewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return r.text;
    case TypeRole:
        return int(r.type);
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        QColor text;
        QColor base;
        // An empty answer leaves the choice of colour to the view.
        if (!UtDebugDevice::messageColors(r.type, &text, &base))
            return {};
        return QBrush(role == Qt::ForegroundRole ? text : base);
    }
    default:
        return {};
    }
}

void UtDebugViewModel::append(QList<Row> rows)
{
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    // Qt expects the last row included: 3 rows added to 10 are announced as 10 to 12. The early
    // return keeps out an empty range.
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_rows.append(std::move(rows));
    endInsertRows();
}

void UtDebugViewModel::removeOldest(int count)
{
    // Asking for 10 out of 3 rows removes 3.
    count = qMin(count, int(m_rows.size()));
    if (count <= 0)
        return;
    beginRemoveRows(QModelIndex(), 0, count - 1);
    m_rows.remove(0, count);
    endRemoveRows();
}

void UtDebugViewModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}
