#pragma once

#include "TSchedulingDlg.h"
#include "VDialog.h"

#include <QString>

class DBRow;
class DBTable;

// Edits one scheduled action (a row of "Scheduler"): the time condition,
// the time range it is limited to, the actions and the dial-up option. OK
// is refused while another action has the same time condition.
class SchedulingDlg : public VDialog<TSchedulingDlg>
{
    Q_OBJECT

public:
    // `scheduler` is the row's table (it decides whether the time condition
    // is already taken); `timeIntervals` the list's range names, reloaded
    // here after the time ranges were edited.
    SchedulingDlg(QWidget *parent, DBRow *row, DBTable *scheduler, DBTable *timeIntervals);

public slots:
    void slotEditTimeInt() override;
    void slotTypeChanged() override;
    void slotEnableChanged() override;

protected:
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;

private:
    void initTime(int type);
    void saveTime(int type);
    void initAction(int actions);
    void saveAction();
    // Refills the range combo from the range names, keeping what it showed.
    void fillRanges();

    DBTable *m_tableTimeIntervals;
    QString m_timeInt;
};
