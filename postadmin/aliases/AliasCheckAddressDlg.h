#pragma once

#include "DBCOL.h"
#include "TAliasCheckAddressDlg.h"
#include "VDialog.h"

class DBTable;

// Shows how the server resolves an address: it expands every alias and
// group and lists the final recipients. Each check replaces the previous
// one; its request is dropped when a new check starts or the dialog
// closes, so the newest answer is the one listed.
class AliasCheckAddressDlg : public VDialog<TAliasCheckAddressDlg>
{
    Q_OBJECT

public:
    static const DBCOL checkAliasColumns[];

    // With an address it is checked at once (before the dialog shows).
    AliasCheckAddressDlg(QWidget *parent, const QString &address);
    ~AliasCheckAddressDlg() override;

    DBTable *resultTable() const { return m_tabResult; }

public slots:
    void slotCheck() override;
    void slotEnableChanged() override;

protected:
    void setControlsEnabled(bool enabled) override;
    bool toDialog() override;

private:
    void removeTable();

    DBTable *m_tabResult = nullptr;
};
