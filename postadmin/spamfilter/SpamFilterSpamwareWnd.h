#pragma once

#include "SmtpServerPage.h"
#include "TSpamFilterSpamwareWnd.h"

class DBTable;

// The "Spam Repellent" tab: the delayed SMTP greeting in the "Smtp" row,
// its length in seconds, the address group it spares and the report of
// such attacks to the security log.
class SpamFilterSpamwareWnd : public SmtpServerPage<TSpamFilterSpamwareWnd>
{
    Q_OBJECT

public:
    explicit SpamFilterSpamwareWnd(QWidget *parent);

    DBTable *table() const { return m_table; }

    bool toForm() override;
    void fromForm() override;
    bool preApplyChanges() override;

public slots:
    void slotEnableChanged() override;
    void slotEditAcl() override;
    void slotAddressGroupsChanged(DBTable *groups, bool initial);

signals:
    void signalEditAddressGroups(const QString &group);

private:
    DBTable *m_table;
    // The rows the group table had at the last refill.
    int m_groupRows = 0;
    // While this page's own Edit runs the group editor.
    bool m_editing = false;
};
