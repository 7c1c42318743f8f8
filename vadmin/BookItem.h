#pragma once

#include <QString>

// The base of every row of a bookmark view: the bookmark key of a bookmark
// row, or the "New connection" text of the new-connection row.
class BookItem
{
public:
    explicit BookItem(const QString &key)
        : m_key(key)
    {
    }
    virtual ~BookItem() = default;

    const QString &key() const { return m_key; }

private:
    QString m_key;
};
