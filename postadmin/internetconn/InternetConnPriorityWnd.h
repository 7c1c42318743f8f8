#pragma once

#include "TInternetConnPriorityWnd.h"
#include "VpbSettingsPage.h"

class DBTable;

// Whether a newly received message triggers sending of the outgoing queue,
// for any message or only for high-priority ones, and whether the server
// may dial up for it (two columns of "Connection").
class InternetConnPriorityWnd : public VpbSettingsPage<TInternetConnPriorityWnd>
{
    Q_OBJECT

public:
    explicit InternetConnPriorityWnd(QWidget *parent);

    DBTable *connectionTable() const { return m_tableConnection; }
    int lastPriority() const { return m_lastPriority; }

    bool toForm() override;
    void fromForm() override;

public slots:
    void slotEnableChanged() override;

private:
    void uncheck(QRadioButton *button);

    DBTable *m_tableConnection;
    // The priority the radios show again when the box is ticked (1 or 2).
    int m_lastPriority = 1;
};
