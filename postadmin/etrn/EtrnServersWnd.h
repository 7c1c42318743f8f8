#pragma once

#include "TEtrnServersWnd.h"
#include "VFormList.h"
#include "VTabPageEx.h"

class DBTable;
class DBTransTab;

// The remote servers the mail server sends ETRN to (server table "Odmr"),
// edited in EtrnServersDlg, and the command that asks the server to run the
// download at once. A page of EtrnWnd or the section window on its own.
class EtrnServersWnd : public VTabPageEx<VFormList<TEtrnServersWnd>, 1>
{
    Q_OBJECT

public:
    explicit EtrnServersWnd(QWidget *parent);
    ~EtrnServersWnd() override;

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
    void slotDownloadEtrn() override;

private:
    DBTable *m_table = nullptr;
    DBTransTab *m_set = nullptr;
    QAction *m_download = nullptr;
};
