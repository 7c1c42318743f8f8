#pragma once

#include "VListViewItem.h"

#include <QPixmap>
#include <QString>

// A row of the user and group picker: the name with the user or group
// picture, a group's name in square brackets.
class FindUserItem : public VListViewItem
{
public:
    FindUserItem(QTreeWidget *view, DBRow *row, VCols *cols, bool group);

    bool isGroup() const { return m_group; }
    bool showCol(const VCol &col) override;
    QString name(const QString &text) const;
    const QPixmap &pixmap() const;

private:
    bool m_group;
};
