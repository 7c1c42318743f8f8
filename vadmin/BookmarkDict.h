#pragma once

#include "Bookmark.h"

#include <QHashFunctions>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

// The table of loaded bookmarks: keys compared without regard to letter
// case, several records per key allowed. A later insertion under an equal
// key hides the earlier one from look-ups; removing it reveals the earlier.
// The table owns its records.
class BookmarkDict
{
public:
    void insert(const QString& key, std::unique_ptr<Bookmark> bookmark);
    // The record inserted last under key, or null.
    Bookmark* find(const QString& key) const;
    // Takes the record that find() would return out of the table.
    std::unique_ptr<Bookmark> take(const QString& key);
    // Deletes the record that find() would return; false when there is none.
    bool remove(const QString& key);
    void clear();

    // Number of records, hidden ones included.
    qsizetype count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // The records that look-ups find, one per key, in no particular order.
    std::vector<Bookmark*> visible() const;

private:
    static QString fold(const QString& key) { return key.toCaseFolded(); }

    std::unordered_map<QString, std::vector<std::unique_ptr<Bookmark>>> m_table;
    qsizetype m_count = 0;
};
