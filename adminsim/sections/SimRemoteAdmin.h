#pragma once

class SimEngine;

// Remote administration: the one "Administration" row with the switches of
// administration and web administration from the network and the IP address
// group each is limited to (empty: no limit).
void installRemoteAdmin(SimEngine &engine);
