#pragma once

#include "TEtrnOptionsWnd.h"
#include "VpbSettingsPage.h"

class DBTable;

// The "Options" page of the ETRN download: how long the server waits for
// the reply to its ETRN command on a dial-up line ("Smtp"."EtrnTimeout",
// whole seconds).
class EtrnOptionsWnd : public VpbSettingsPage<TEtrnOptionsWnd>
{
    Q_OBJECT

public:
    explicit EtrnOptionsWnd(QWidget *parent);

    DBTable *smtpTable() const { return m_tableSmtp; }

    bool toForm() override;
    void fromForm() override;
    bool preApplyChanges() override;

private:
    DBTable *m_tableSmtp;
};
