#pragma once

#include "UtDebugObject.h"

#include <QAbstractListModel>

// The rows of the debug message list: text and message type, coloured
// through the foreground and background roles.
class UtDebugViewModel : public QAbstractListModel
{
    Q_OBJECT

public:
    struct Row
    {
        QString text;
        UtDebugObject::MessageType type;
    };

    static constexpr int TypeRole = Qt::UserRole + 1;

    explicit UtDebugViewModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const Row &row(int index) const { return m_rows.at(index); }
    void append(QList<Row> rows);
    // Removes the `count` oldest rows.
    void removeOldest(int count);
    void clear();

private:
    QList<Row> m_rows;
};
