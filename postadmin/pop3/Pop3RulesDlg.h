#pragma once

#include "TPop3RulesDlg.h"
#include "VDialog.h"

class DBTable;

// One sorting rule ("Sort" row): the sort address ("*" alone allowed), the
// deliver-to address and a description. Incomplete addresses are asked
// about; a rule with the same addresses (letter case ignored) is refused.
class Pop3RulesDlg : public VDialog<TPop3RulesDlg>
{
    Q_OBJECT

public:
    // `table`: the row's table, for the duplicate check (may be null).
    Pop3RulesDlg(QWidget *parent, DBTable *table, DBRow *row);

public slots:
    void slotSelect() override;

protected:
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;
    QString primaryKeyErrorText() const override;
};
