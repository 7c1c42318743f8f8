#pragma once

#include "TSpamFilterRatingRemoveDlg.h"
#include "VDialog.h"

class DBTable;

// Takes the custom rules out of the rating tab's rule table that the
// server has not used for longer than a period the administrator gives in
// hours or days, rules never used among them. Only the client-side table
// changes: the tab files the removals as pending changes. The period is
// remembered per user.
class SpamFilterRatingRemoveDlg : public VDialog<TSpamFilterRatingRemoveDlg>
{
    Q_OBJECT

public:
    SpamFilterRatingRemoveDlg(QWidget *parent, DBTable *rules);

    // Removes the rules last used more than `period` seconds before `now`
    // (the server's clock, seconds since 1970) and the rules never used. A
    // rule added since the last load or apply has no use recorded yet and
    // stays, and so does every rule when `now` is not a time (0 or less).
    // Returns the number of rules removed.
    static int removeUnused(DBTable *rules, qint64 period, qint64 now);
    // How many rules the last Remove took out.
    int removed() const { return m_removed; }

protected:
    bool toDialog() override;
    void fromDialog() override;

private:
    DBTable *m_rules;
    int m_removed = 0;
};
