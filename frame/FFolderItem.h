#pragma once

#include <QListWidgetItem>

// One icon of the folder page: an item of the folder by its tree id.
class FFolderItem : public QListWidgetItem
{
public:
    static constexpr int RttiType = QListWidgetItem::UserType + 100;

    FFolderItem(QListWidget *view, const QString &text, const QPixmap &icon, int id);

    int m_id;
};
