#pragma once

#include "TVFormList.h"
#include "VFormList.h"

class DBTable;
class DBTransTab;

// The User Templates section: the server's user templates ("Template"),
// each a named set of defaults for new accounts, edited in TemplateDlg.
// The authentication types, groups, domains and the SMTP size limit are
// loaded alongside, read only, for the rows and the dialog.
class TemplateWnd : public VFormList<TVFormList>
{
    Q_OBJECT

public:
    // The flag has no effect.
    TemplateWnd(QWidget *parent, bool flag);
    ~TemplateWnd() override;

    DBTable *table() const override { return m_tableTemplate; }
    DBTable *groupTable() const { return m_tableGroup; }
    DBTable *authTypesTable() const { return m_tableAuthTypes; }
    DBTable *domainTable() const { return m_tableDomain; }
    DBTable *smtpTable() const { return m_tableSmtp; }
    DBTransTab *tableSet() const { return m_transTab; }

    void loadData(bool clearQueue) override;
    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    bool preAdd(DBRow *row) override;
    bool showEditDlg(DBRow *row, bool isNew) override;

    // The SMTP server's maximum message size in bytes; 0 without an
    // "Smtp" row.
    qint64 smtpLimit() const;

private:
    DBTable *m_tableTemplate;
    DBTable *m_tableGroup;
    DBTable *m_tableAuthTypes;
    DBTable *m_tableDomain;
    DBTable *m_tableSmtp;
    DBTransTab *m_transTab;
};
