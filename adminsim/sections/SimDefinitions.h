#pragma once

class SimEngine;

// The definitions the other areas refer to by name: the IP address groups
// (IpAccessList) and the time ranges (TimeIntervals), with their sample
// groups "lan", "admins" and "partners" and the sample ranges "office
// hours", "weekend", "Night" and "holidays".
void installDefinitions(SimEngine &engine);
