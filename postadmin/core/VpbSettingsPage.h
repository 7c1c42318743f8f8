#pragma once

#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "VTabPageEx.h"
#include "VpbShownAmount.h"
#include "VpbUtData.h"

#include <vector>

// A page of a tabbed settings window over one-row settings tables: the page
// loads its own table set when first shown, files its difference under the
// page's first table id and applies and resets only that set. What a page
// keeps from its fill (a shown text to compare against, a value to write
// back) is taken again at each fill, which follows every reset, and after
// every successful apply: the amounts it tracks settle and applied() runs.
// After a failed apply an amount whose changes all went through settles
// too.
// T is the page's generated form.
template <class T>
class VpbSettingsPage : public VTabPageEx<T, 0>
{
public:
    explicit VpbSettingsPage(QWidget *parent, const char *name = nullptr)
        : VTabPageEx<T, 0>(parent, name)
    {
        m_set = new DBTransTab(this->db(), this);
        m_set->setOwnsTables(true);
    }

    DBTransTab *tableSet() const { return m_set; }

    void loadData(bool clearQueue) override { this->asynSelect(m_set, clearQueue); }
    bool applyChanges() override
    {
        if (!this->synApply(m_set, true)) {
            settleIfAllWent();
            return false;
        }
        for (const TrackedAmount &tracked : m_amounts)
            tracked.amount->settle();
        applied();
        return true;
    }
    void resetChanges() override { this->synReset(m_set); }
    void setChanges() override
    {
        if (!m_set->diff(this->m_firstTableId))
            this->changeRefused();
    }
    void acceptSettledChanges() override
    {
        this->acceptSettled(m_set);
        settleIfAllWent();
    }

protected:
    // After a successful apply: a page takes again here what else it keeps
    // from its fill, now that the server holds what the page shows.
    virtual void applied() {}
    // An amount of the page that settles after each successful apply, and
    // after a failed one once its table (none: every table of the page)
    // holds no change any more.
    void trackAmount(VpbShownAmount *amount, const DBTable *table = nullptr) { m_amounts.push_back({amount, table}); }

    // A table with no key column added to the set; a read-only one is
    // loaded with the others but never saved, reset or compared.
    DBTable *addTable(const char *name, const DBCOL *cols, bool readOnly = false, const char *where = nullptr)
    {
        auto *table = new DBTable(this->db(), QLatin1String(name), cols, false, true, where);
        m_set->addTable(table, readOnly);
        return table;
    }

    static DBRow *firstRow(const DBTable *table) { return vpbUtFirstRow(table); }

    DBTransTab *m_set;

private:
    struct TrackedAmount
    {
        VpbShownAmount *amount;
        const DBTable *table;
    };

    // A failed apply of the window: an amount whose changes all went
    // through is what the server holds, so it is the baseline from now on.
    void settleIfAllWent()
    {
        for (const TrackedAmount &tracked : m_amounts)
            if (tracked.table ? !tracked.table->isChanged() : !m_set->isChanged())
                tracked.amount->settle();
    }

    std::vector<TrackedAmount> m_amounts;
};
