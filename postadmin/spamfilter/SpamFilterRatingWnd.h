#pragma once

#include "TSpamFilterRatingWnd.h"
#include "VFormListOrder.h"
#include "VTabPageEx.h"

class DBTable;
class DBTransTab;

// The "Spam Rating" tab: the rating engine's switches ("SpamFilter") and
// the ordered custom rules ("HeaderFilter"), loaded and saved together.
// Rules are added and edited in SpamFilterRatingDlg; rules unused for a
// while are taken out with SpamFilterRatingRemoveDlg.
class SpamFilterRatingWnd : public VTabPageEx<VFormListOrder<TSpamFilterRatingWnd>, 1>
{
    Q_OBJECT

public:
    explicit SpamFilterRatingWnd(QWidget *parent);
    ~SpamFilterRatingWnd() override;

    DBTable *table() const override;
    DBTable *settingsTable() const { return m_settings; }
    DBTransTab *tableSet() const { return m_set; }
    // The server's clock as read for the last fill; 0 when it could not be
    // read (the rows then use the workstation's).
    qint64 serverClock() const { return m_clock; }

    QString orderName() const override;

    void loadData(bool clearQueue) override;
    bool applyChanges() override;
    void resetChanges() override;
    void setChanges() override;
    void acceptSettledChanges() override;
    bool toForm() override;
    void fromForm() override;
    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    bool preAdd(DBRow *row) override;
    bool showEditDlg(DBRow *row, bool isNew) override;

public slots:
    void slotRemoveUnused() override;

private:
    DBRow *settingsRow() const;

    DBTable *m_rules = nullptr;
    DBTable *m_settings = nullptr;
    DBTransTab *m_set = nullptr;
    qint64 m_clock = 0;
};
