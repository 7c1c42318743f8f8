#pragma once

#include "DBRow.h"

#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// The search box of a list window or picker (its owner, of form class T):
// decides row by row whether a row matches the text of the owner's line
// edit "m_edSearch", and turns a burst of keystrokes into one refill of the
// owner's list, 250 ms after the last change. The owner appends the searched
// column names to m_searchColumns, connects the edit's textChanged to its
// slotSearchChanged() (which calls searchChanged()) and refills its list in
// slotSearchExecute(). GUI thread only.
template <class T>
class VpbSearch
{
public:
    static constexpr int delayMs = 250;

    explicit VpbSearch(T *owner)
    {
        m_searchTimer.setSingleShot(true);
        m_edSearch = owner->template findChild<QLineEdit *>(QStringLiteral("m_edSearch"));
        // A form without a search box need not declare the search slots.
        if constexpr (requires(T *o) { o->slotSearchExecute(); }) {
            if (m_edSearch)
                QObject::connect(&m_searchTimer, &QTimer::timeout, owner,
                                 [owner] { owner->slotSearchExecute(); });
        }
    }
    virtual ~VpbSearch() = default;

    VpbSearch(const VpbSearch &) = delete;
    VpbSearch &operator=(const VpbSearch &) = delete;

    void searchChanged()
    {
        if (m_searchTimer.isActive())
            m_searchTimer.stop();
        m_searchTimer.start(delayMs);
    }

    // The text as typed: no trimming, no wildcards; case is ignored.
    bool isRowVisible(const DBRow *row) const
    {
        if (!m_edSearch)
            return true;
        const QString search = m_edSearch->text();
        if (search.isEmpty() || m_searchColumns.isEmpty())
            return true;
        for (const QString &column : m_searchColumns)
            if (row->text(column).contains(search, Qt::CaseInsensitive))
                return true;
        return false;
    }

    QStringList m_searchColumns;
    QTimer m_searchTimer;
    QLineEdit *m_edSearch = nullptr;
};
