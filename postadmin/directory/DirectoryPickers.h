#pragma once

// Installs the directory activation picker as the one the per-domain users
// and groups lists create (UserActivatePicker::setFactory). The console
// calls it once when its main window is built: a static initialiser in a
// library object file nobody references would never run.
void registerActivationPicker();
