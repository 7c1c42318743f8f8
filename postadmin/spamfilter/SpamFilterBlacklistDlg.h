#pragma once

#include "TSpamFilterBlacklistDlg.h"
#include "VDialog.h"

class DBRow;
class DBTable;

// Edits one internet blacklist (a row of "DnsBlacklists"): its DNS suffix,
// description, action and whether its DNS servers are asked directly. OK
// is refused while another blacklist has the same suffix (letter case
// ignored). The suffix and description are stored as typed.
class SpamFilterBlacklistDlg : public VDialog<TSpamFilterBlacklistDlg>
{
    Q_OBJECT

public:
    // `blacklists` is the table the row belongs to; it decides whether a
    // suffix is already used.
    SpamFilterBlacklistDlg(QWidget *parent, DBTable *blacklists, DBRow *row);

public slots:
    void slotAddScoreChanged(int on) override;

protected:
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;
};
