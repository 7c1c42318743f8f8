#pragma once

class SimEngine;

// Scheduled actions ("Scheduler"): when, or how often, the server sends
// its queue, downloads POP3 mailboxes and sends ETRN requests, keyed by the
// time condition.
void installScheduling(SimEngine &engine);
