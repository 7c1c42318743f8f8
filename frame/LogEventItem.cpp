/*
 * Builds a checkable tree row and keeps the initial state in m_loaded, which later clicks leave
 * unchanged.
 */
#include "LogEventItem.h"

LogEventItem::LogEventItem(QTreeWidgetItem *group, QTreeWidgetItem *after, const QString &text, int id,
                           bool enabled)
    : QTreeWidgetItem(group, after, Type), m_id(id), m_loaded(enabled)
{
    setText(0, text);
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    setOn(enabled);
}
