#pragma once

class SimEngine;

// Status: what the server is doing right now, as the status lists read it.
// The open client connections ("show_connections()"), the web-mail
// sessions ("showWebSessions()") and the current fax calls
// ("FAX:GetCurrentCalls()") answer the rows of three server-only tables of
// this area, in the order they were written; the sample data and the tests
// fill them. Any login may call the three procedures; none of them writes.
// "ShowClusterStatus()" stays with the built-in functions.
void installStatus(SimEngine &engine);
