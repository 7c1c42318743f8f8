#pragma once

#include "TVFormList.h"
#include "VFormList.h"
#include "VTabPageEx.h"

class DBTable;
class DBTransTab;

// The "Number / Email Mappings" page: which address receives the faxes of
// a number and which number the faxes of an address are sent from, with
// the header of those faxes ("FAX:FaxUsers", edited in FaxNumberEmailDlg).
class FaxNumberEmailWnd : public VTabPageEx<VFormList<TVFormList>, 1>
{
    Q_OBJECT

public:
    explicit FaxNumberEmailWnd(QWidget *parent);
    ~FaxNumberEmailWnd() override;

    void loadData(bool clearQueue) override;
    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    DBTable *table() const override { return m_table; }
    bool showEditDlg(DBRow *row, bool isNew) override;

    DBTransTab *tableSet() const { return m_set; }

private:
    DBTable *m_table;
    DBTransTab *m_set;
};
