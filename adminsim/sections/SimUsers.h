#pragma once

class SimEngine;

// The user accounts: "User", with the sample population's users.
void installUsers(SimEngine &engine);
