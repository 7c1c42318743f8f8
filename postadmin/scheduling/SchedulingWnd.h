#pragma once

#include "TVFormList.h"
#include "VFormList.h"

#include <QString>

class DBTable;
class DBTransTab;

// The Scheduling section: the server's scheduled actions ("Scheduler"),
// each enabled by its row's box and edited in SchedulingDlg, with the
// names of the time ranges an action may be limited to.
class SchedulingWnd : public VFormList<TVFormList>
{
    Q_OBJECT

public:
    explicit SchedulingWnd(QWidget *parent);
    ~SchedulingWnd() override;

    DBTable *table() const override { return m_tableScheduler; }
    DBTable *timeIntervals() const { return m_tableTimeIntervals; }

    void loadData(bool clearQueue) override;
    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    bool preAdd(DBRow *row) override;
    bool showEditDlg(DBRow *row, bool isNew) override;

    // A time of day: "hh:mm" from minutes, "hh:mm:ss" from seconds; the
    // hours do not wrap at 24.
    static QString timeFormat(unsigned int value, bool seconds);

private:
    DBTable *m_tableScheduler;
    DBTable *m_tableTimeIntervals;
    DBTransTab *m_transTab;
};
