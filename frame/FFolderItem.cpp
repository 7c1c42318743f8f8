/*
 * Builds list items that can be selected but not edited or dragged.
 */
#include "FFolderItem.h"

FFolderItem::FFolderItem(QListWidget *view, const QString &text, const QPixmap &icon, int id)
    : QListWidgetItem(QIcon(icon), text, view, RttiType), m_id(id)
{
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}
