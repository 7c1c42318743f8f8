#pragma once

#include "TPop3AccountsWnd.h"
#include "VFormList.h"
#include "VTabPageEx.h"

class DBTable;
class DBTransTab;

// The "Accounts" page of the POP3 download: the remote mailboxes of the
// server table "Pop3", edited in Pop3AccountsDlg, and the command that
// asks the server to download at once.
class Pop3AccountsWnd : public VTabPageEx<VFormList<TPop3AccountsWnd>, 1>
{
    Q_OBJECT

public:
    explicit Pop3AccountsWnd(QWidget *parent);
    ~Pop3AccountsWnd() override;

    void loadData(bool clearQueue) override;
    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    DBTable *table() const override;
    bool preAdd(DBRow *row) override;
    bool showEditDlg(DBRow *row, bool isNew) override;

    DBTransTab *tableSet() const { return m_set; }
    // The context-menu entry of the download command.
    QAction *downloadAction() const { return m_download; }

public slots:
    void slotDownloadPop3() override;

private:
    DBTable *m_table = nullptr;
    DBTransTab *m_set = nullptr;
    QAction *m_download = nullptr;
};
