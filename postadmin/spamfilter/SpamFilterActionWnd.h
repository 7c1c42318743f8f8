#pragma once

#include "SmtpServerPage.h"
#include "TSpamFilterActionWnd.h"

#include <QString>

class DBTable;
class UtMailAddressValidator;

// The "Action" tab: the spam threshold and what the server does with a
// message that reaches it or that a custom rule rejected, in the action
// columns of the one "SpamFilter" row. A stored action this console has
// no option for is kept until the administrator picks one.
class SpamFilterActionWnd : public SmtpServerPage<TSpamFilterActionWnd>
{
    Q_OBJECT

public:
    explicit SpamFilterActionWnd(QWidget *parent);

    DBTable *table() const { return m_table; }

    bool toForm() override;
    void fromForm() override;
    bool preApplyChanges() override;
    bool applyChanges() override;

public slots:
    void slotEnableChanged() override;

private:
    // Selects the button of `group` for `value`; none for another value.
    static void check(QButtonGroup *group, QAbstractButton *button);

    DBTable *m_table;
    UtMailAddressValidator *m_validator;
    // What each forward field shows again when its box is switched on.
    QString m_forward;
    QString m_denyForward;
    // "Action" and "BounceIfDenied" as last filled or applied.
    int m_lastAction = -1;
    int m_lastDeny = -1;
};
