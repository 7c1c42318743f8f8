#pragma once

#include "TEtrnServersWnd.h"
#include "VpbDownloadListPage.h"

// The remote servers the mail server sends ETRN to (server table "Odmr"),
// edited in EtrnServersDlg, and the command that asks the server to run the
// download at once. A page of EtrnWnd or the section window on its own.
class EtrnServersWnd : public VpbDownloadListPage<TEtrnServersWnd>
{
    Q_OBJECT

public:
    explicit EtrnServersWnd(QWidget *parent);

    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    bool preAdd(DBRow *row) override;
    bool showEditDlg(DBRow *row, bool isNew) override;

public slots:
    void slotDownloadEtrn() override;
};
