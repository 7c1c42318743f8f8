#pragma once

class SimEngine;

// The fax component: the sending policy ("ProgramOptions"), the devices
// ("FAX:FaxDevices", device type 1 an ISDN controller, 2 an analog modem),
// the analog modems' settings ("FAX:FaxModems"), the ISDN controllers the
// server sees ("FAX:GetIsdnDevices()") and the modem reset command.
void installFax(SimEngine &engine);
