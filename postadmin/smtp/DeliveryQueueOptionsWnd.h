#pragma once

#include "SmtpServerPage.h"
#include "TDeliveryQueueOptionsWnd.h"
#include "VpbShownAmount.h"

class DBTable;
class QComboBox;
class QLineEdit;

// Queue options: the number of delivery threads, the retry interval, when
// an undelivered message is bounced and when its sender is warned (queue
// columns of "Smtp"), and the language of those reports ("Misc"), chosen
// among the languages the server offers.
class DeliveryQueueOptionsWnd : public SmtpServerPage<TDeliveryQueueOptionsWnd>
{
    Q_OBJECT

public:
    explicit DeliveryQueueOptionsWnd(QWidget *parent);

    DBTable *smtpTable() const { return m_smtp; }
    DBTable *miscTable() const { return m_misc; }

    bool toForm() override;
    void fromForm() override;
    bool preApplyChanges() override;

    // The shared body of the unit slots: the number stays, cut to the new
    // unit's range unless the page is being filled.
    void timeUnitsChanged(QComboBox *unit, QLineEdit *edit);

public slots:
    void slotRetryTimeUnitsChanged() override;
    void slotBounceTimeUnitsChanged() override;
    void slotNotifyTimeUnitsChanged() override;

private:
    // A duration in a unit drops the remainder of the stored seconds: the
    // stored seconds are written back until its number or unit is edited.
    struct Duration
    {
        QLineEdit *edit;
        QComboBox *unit;
        const char *column;
        VpbShownAmount shown;
    };
    Duration *durationOf(const QComboBox *unit);

    DBTable *m_smtp;
    DBTable *m_misc;
    DBTable *m_languages;
    Duration m_durations[3];
};
