#pragma once

class SimEngine;

// POP3 download: the remote accounts ("Pop3", key Server and User, the
// password stored hashed), the sorting rules ("Sort", key To and Account)
// and the download command run_pop3(), which downloads nothing and answers
// one row with "result" 1.
void installPop3(SimEngine &engine);
