#pragma once

#include "TStatisticWnd.h"

class DBTable;
class DBTransTab;

// The Statistics section: the server's counters since its last start as a
// report with pies (Stats, Info and SpamFilter, read only), how long ago
// the server started, and the buttons that refresh, switch the report's
// mode, save it as a web page and move its selected section.
class StatisticWnd : public TStatisticWnd
{
    Q_OBJECT

public:
    explicit StatisticWnd(QWidget *parent = nullptr);
    ~StatisticWnd() override;

    bool showWidgetBottom() const override { return false; }
    void loadData(bool clearQueue) override;
    bool applyChanges() override { return true; }
    void resetChanges() override {}
    void setChanges() override {}
    bool toForm() override;
    void fromForm() override {}

    DBTable *statsTable() const { return m_stats; }
    DBTable *infoTable() const { return m_info; }
    DBTable *spamFilterTable() const { return m_spamFilter; }

    // The running time from the Info row's texts: a clock set back below
    // the start time gives 0.
    static unsigned long runningSeconds(const QString &startTime, const QString &currentTime);

public slots:
    void slotRefresh() override;
    void slotButtonsEnableChanged() override;

private:
    DBTable *m_stats;
    DBTable *m_info;
    DBTable *m_spamFilter;
    DBTransTab *m_set;
};
