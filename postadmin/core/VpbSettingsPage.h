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
// A failed apply in which every change of the page went through settles its
// amounts too.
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
        for (VpbShownAmount *amount : m_amounts)
            amount->settle();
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
    // An amount of the page that settles after each successful apply.
    void trackAmount(VpbShownAmount *amount) { m_amounts.push_back(amount); }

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
    // A failed apply of the window in which every change of this page went
    // through: the server holds the amounts the page shows, so they are
    // the baseline from now on.
    void settleIfAllWent()
    {
        if (m_set->isChanged())
            return;
        for (VpbShownAmount *amount : m_amounts)
            amount->settle();
    }

    std::vector<VpbShownAmount *> m_amounts;
};
