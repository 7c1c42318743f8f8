/*
 * A folded key maps to a vector used as a stack: insertion pushes at the back, look-up reads the
 * back and take() pops it, so remove() is take() with the result dropped.
 */
#include "BookmarkDict.h"

void BookmarkDict::insert(const QString& key, std::unique_ptr<Bookmark> bookmark)
{
    if (!bookmark)
        return;
    m_table[fold(key)].push_back(std::move(bookmark));
    ++m_count;
}

Bookmark* BookmarkDict::find(const QString& key) const
{
    const auto it = m_table.find(fold(key));
    return it == m_table.end() || it->second.empty() ? nullptr : it->second.back().get();
}

std::unique_ptr<Bookmark> BookmarkDict::take(const QString& key)
{
    const auto it = m_table.find(fold(key));
    if (it == m_table.end() || it->second.empty())
        return nullptr;
    std::unique_ptr<Bookmark> taken = std::move(it->second.back());
    it->second.pop_back();
    // An emptied stack is dropped at once, because visible() reads back() of every entry without a
    // check, and on an empty vector that would be undefined behaviour.
    if (it->second.empty())
        m_table.erase(it);
    --m_count;
    return taken;
}

bool BookmarkDict::remove(const QString& key)
{
    return take(key) != nullptr;
}

void BookmarkDict::clear()
{
    m_table.clear();
    m_count = 0;
}

std::vector<Bookmark*> BookmarkDict::visible() const
{
    std::vector<Bookmark*> result;
    result.reserve(std::size_t(m_table.size()));
    for (const auto& [key, records] : m_table)
        result.push_back(records.back().get());
    return result;
}
