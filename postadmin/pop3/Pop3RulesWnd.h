#pragma once

#include "TVFormList.h"
#include "VFormList.h"
#include "VTabPageEx.h"

class DBTable;
class DBTransTab;

// The "Sorting Rules" page of the POP3 download: the rules of the server
// table "Sort", edited in Pop3RulesDlg.
class Pop3RulesWnd : public VTabPageEx<VFormList<TVFormList>, 1>
{
    Q_OBJECT

public:
    explicit Pop3RulesWnd(QWidget *parent);
    ~Pop3RulesWnd() override;

    void loadData(bool clearQueue) override;
    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    DBTable *table() const override;
    bool preAdd(DBRow *row) override;
    bool showEditDlg(DBRow *row, bool isNew) override;

    DBTransTab *tableSet() const { return m_set; }

private:
    DBTable *m_table = nullptr;
    DBTransTab *m_set = nullptr;
};
