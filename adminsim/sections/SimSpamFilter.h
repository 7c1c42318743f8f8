#pragma once

class SimEngine;

// The spam filter: the ordered custom rules ("HeaderFilter") and the one
// row of spam filter settings ("SpamFilter"), with sample rows for both.
void installSpamFilter(SimEngine &engine);
