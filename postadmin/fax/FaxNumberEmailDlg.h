#pragma once

#include "TFaxNumberEmailDlg.h"
#include "VDialog.h"

class DBTable;

// One number / address mapping ("FAX:FaxUsers" row): the address, the
// number and the header of the faxes sent for the address. The pair of
// address and number is refused when another row has it (letter case
// ignored).
class FaxNumberEmailDlg : public VDialog<TFaxNumberEmailDlg>
{
    Q_OBJECT

public:
    // `table`: the row's table, for the duplicate check.
    FaxNumberEmailDlg(QWidget *parent, DBTable *table, DBRow *row);

public slots:
    void slotSample() override;

protected:
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;
};
