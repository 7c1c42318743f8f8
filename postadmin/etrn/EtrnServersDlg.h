#pragma once

#include "TEtrnServersDlg.h"
#include "VDialog.h"

class DBTable;

// One ETRN server ("Odmr" row): the server, its domain or domains, an
// optional authentication with user name and password, and a description.
// A second entry with the same server and domains (letter case ignored) is
// refused.
class EtrnServersDlg : public VDialog<TEtrnServersDlg>
{
    Q_OBJECT

public:
    // `table`: the row's table, for the duplicate check (may be null).
    EtrnServersDlg(QWidget *parent, DBTable *table, DBRow *row, bool isNew);

protected:
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;
};
