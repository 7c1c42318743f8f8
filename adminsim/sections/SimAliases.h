#pragma once

class SimEngine;

// The address aliases: the table "Alias" (left side, right side, domain),
// without sample rows yet.
void installAliases(SimEngine &engine);
