#pragma once

#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "VTabPageEx.h"
#include "VpbUtData.h"

// A page of a tabbed settings window over one-row settings tables: the page
// loads its own table set when first shown, files its difference under the
// page's first table id and applies and resets only that set. T is the
// page's generated form.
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
    bool applyChanges() override { return this->synApply(m_set, true); }
    void resetChanges() override { this->synReset(m_set); }
    void setChanges() override
    {
        if (!m_set->diff(this->m_firstTableId))
            this->changeRefused();
    }
    void acceptSettledChanges() override { this->acceptSettled(m_set); }

protected:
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
};
