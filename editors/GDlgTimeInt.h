#pragma once

#include "TGDlgTimeInt.h"
#include "VDialog.h"

#include <QTime>

#include <array>

// The time range dialog: one period of a time range (one row of
// TimeIntervals) with its range name, description, kind (daily, weekly,
// absolute), From and To points and, for daily periods, the weekdays.
class GDlgTimeInt : public VDialog<TGDlgTimeInt>
{
    Q_OBJECT

public:
    enum Type { Daily = 0, Weekly = 1, Absolute = 2 };
    enum Valid { AllDays = 0, Weekday = 1, Weekend = 2, SelectedDays = 3 };

    GDlgTimeInt(QWidget *parent, DBTable *table, DBRow *row, bool isNew);

    // Start and End as the controls give them, in the units of the type.
    void getFromToValues(int *start, int *end) const;
    bool checkIntervalValidity();

    void backupFromToTime();
    void restoreFromToTime();

    void slotChangeValid() override;
    void slotChangeType() override;
    void slotChangeFromTime() override;
    void slotChangeToTime() override;

protected:
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;
    QString primaryKeyErrorText() const override;

private:
    int type() const { return m_cboType->currentIndex(); }
    // The day spin boxes allow the days of the chosen month and year only.
    void limitDays();
    QList<QCheckBox *> dayBoxes() const;

    bool m_isNew = false;
    std::array<QTime, 3> m_fromTimes;
    std::array<QTime, 3> m_toTimes;
};
