#pragma once

class SimEngine;

// The fax component: its devices ("FAX:FaxDevices"; device type 2 is an
// analog modem), with one analog sample device.
void installFax(SimEngine &engine);
