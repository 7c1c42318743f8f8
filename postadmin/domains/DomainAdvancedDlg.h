#pragma once

#include "TDomainAdvancedDlg.h"
#include "VDialog.h"

class DBRow;

// Edits the server option "PublicFoldersPerDomain" of the domains window's
// option row: 1 each domain has its own public folders, 0 one set serves
// all. Any other stored value checks neither choice and keeps the dialog
// disabled.
class DomainAdvancedDlg : public VDialog<TDomainAdvancedDlg>
{
    Q_OBJECT

public:
    DomainAdvancedDlg(QWidget *parent, DBRow *row);

protected:
    bool toDialog() override;
    void fromDialog() override;
};
