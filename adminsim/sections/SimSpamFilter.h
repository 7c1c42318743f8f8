#pragma once

class SimEngine;

// The spam filter: the ordered custom rules ("HeaderFilter"), the one row
// of spam filter settings ("SpamFilter"), the custom address-group lists
// ("Blacklists") and the internet blacklists ("DnsBlacklists"), with
// sample rows for all of them. The sender checks and the greeting delay
// are columns of the SMTP area's "Smtp" row.
void installSpamFilter(SimEngine &engine);
