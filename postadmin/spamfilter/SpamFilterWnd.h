#pragma once

#include "VpbGroupNamesWnd.h"

class SpamFilterActionWnd;
class SpamFilterBlacklistWnd;
class SpamFilterCallerIDWnd;
class SpamFilterRatingWnd;
class SpamFilterSPFWnd;
class SpamFilterSpamwareWnd;

// The Spam Filter section: the spam rating with its custom rules, the
// blacklists, Caller ID, SPF, the action on spam and the spam repellent on
// six tabs, each loaded when first shown. The window owns the IP address
// group names that four of the pages offer, hands them over once loaded
// and again after the group editor saved, and opens that editor for them.
class SpamFilterWnd : public VpbGroupNamesWnd
{
    Q_OBJECT

public:
    explicit SpamFilterWnd(QWidget *parent);

    SpamFilterRatingWnd *ratingPage() const { return m_rating; }
    SpamFilterActionWnd *actionPage() const { return m_action; }
    SpamFilterBlacklistWnd *blacklistsPage() const { return m_blacklists; }
    SpamFilterCallerIDWnd *callerIdPage() const { return m_callerId; }
    SpamFilterSPFWnd *spfPage() const { return m_spf; }
    SpamFilterSpamwareWnd *repellentPage() const { return m_repellent; }

private:
    SpamFilterRatingWnd *m_rating;
    SpamFilterActionWnd *m_action;
    SpamFilterBlacklistWnd *m_blacklists;
    SpamFilterCallerIDWnd *m_callerId;
    SpamFilterSPFWnd *m_spf;
    SpamFilterSpamwareWnd *m_repellent;
};
