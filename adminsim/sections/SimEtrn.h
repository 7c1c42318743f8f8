#pragma once

class SimEngine;

// ETRN download: the remote servers asked to release the mail of the
// server's domains ("Odmr", key Server and Domain, the password stored
// hashed), the reply time-out of the one "Smtp" row ("EtrnTimeout") and the
// download command run_odmr(), which downloads nothing and answers one row
// with "result" 1.
void installEtrn(SimEngine &engine);
