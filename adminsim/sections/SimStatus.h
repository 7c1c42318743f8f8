#pragma once

class SimEngine;

// Status: what the server is doing right now, as the status lists read it.
// The open client connections ("show_connections()"), the web-mail
// sessions ("showWebSessions()") and the current fax calls
// ("FAX:GetCurrentCalls()") answer the rows of three server-only tables of
// this area, in the order they were written; the sample data and the tests
// fill them. Any login may call the three procedures; none of them writes.
// "ShowClusterStatus()" stays with the built-in functions.
//
// The mail queue ("show_queue()") and the delivery tasks ("show_delivery()")
// read two more such tables. The queue's actions write: QueueRemoveID("id")
// and QueueRemovePattern("from","to") answer the number of messages
// removed (the patterns are wildcards, "*" and "?", ASCII case ignored,
// matched here, never as SQL); QueueRejuvenate("id") sets the message's
// next try to the server clock's now; "run_queue()" answers 1. Their
// arguments must be quoted texts; a read-only login is refused.
void installStatus(SimEngine &engine);
