#pragma once

#include "TPop3AccountsWnd.h"
#include "VpbDownloadListPage.h"

// The "Accounts" page of the POP3 download: the remote mailboxes of the
// server table "Pop3", edited in Pop3AccountsDlg, and the command that
// asks the server to download at once.
class Pop3AccountsWnd : public VpbDownloadListPage<TPop3AccountsWnd>
{
    Q_OBJECT

public:
    explicit Pop3AccountsWnd(QWidget *parent);

    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    bool preAdd(DBRow *row) override;
    bool showEditDlg(DBRow *row, bool isNew) override;

public slots:
    void slotDownloadPop3() override;
};
