/*
 * Stands in for a page without data of its own: it counts load requests and records each delivery
 * of address group names for later inspection.
 */
#include "SpamFilterPlaceholderPage.h"

#include "DBRow.h"
#include "DBTable.h"
#include "SpamFilterWnd.h"

#include <algorithm>

SpamFilterPlaceholderPage::SpamFilterPlaceholderPage(QWidget *parent, bool showsGroups)
    : VTabPageEx<TSectionPlaceholderWnd, 1>(parent, "SpamFilterPlaceholderPage"),
      m_showsGroups(showsGroups)
{
    if (!showsGroups)
        return;
    if (auto *window = qobject_cast<SpamFilterWnd *>(parent))
        connect(window, &SpamFilterWnd::signalAddressGroupsChanged, this,
                &SpamFilterPlaceholderPage::slotAddressGroupsChanged);
}

void SpamFilterPlaceholderPage::loadData(bool clearQueue)
{
    (void)clearQueue;
    // Nothing is fetched, so the page reports itself loaded within the call.
    ++m_loads;
    dataLoaded();
}

void SpamFilterPlaceholderPage::slotAddressGroupsChanged(DBTable *names, bool initial)
{
    // Shared by all pages of this class, so the numbers give the order of deliveries across pages,
    // starting at 1.
    static int deliveries = 0;
    Delivery delivery;
    delivery.sequence = ++deliveries;
    delivery.names = names;
    delivery.initial = initial;
    delivery.loaded = m_pageState == Loaded;
    // A null table is still recorded, with an empty group list.
    if (names) {
        for (const auto &row : names->rows()) {
            const QString name = row->text("Name");
            // Names differing only in letter case count once: of "Office" and "OFFICE", the first
            // is kept.
            if (!delivery.groups.contains(name, Qt::CaseInsensitive))
                delivery.groups << name;
        }
        std::sort(delivery.groups.begin(), delivery.groups.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    }
    m_deliveries << delivery;
}
