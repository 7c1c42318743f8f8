#pragma once

class SimEngine;

// The user groups: "Group", with the sample population's groups.
void installGroups(SimEngine &engine);
