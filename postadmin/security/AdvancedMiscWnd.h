#pragma once

#include "TAdvancedMiscWnd.h"
#include "VpbSettingsPage.h"

class DBTable;

// The miscellaneous advanced options: reverse DNS records in the log, the
// program name hidden from users who have not logged in, local addresses
// hidden in Received headers and the X-Envelope-To header, four columns of
// the one "Misc" row.
class AdvancedMiscWnd : public VpbSettingsPage<TAdvancedMiscWnd>
{
    Q_OBJECT

public:
    explicit AdvancedMiscWnd(QWidget *parent);

    DBTable *table() const { return m_tblMisc; }

    bool toForm() override;
    void fromForm() override;

private:
    DBTable *m_tblMisc;
};
