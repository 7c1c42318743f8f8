#pragma once

class SimEngine;

// The mail domains and their directory-service mappings: "Domain" and
// "Ldap", with the sample population's rows.
void installDomains(SimEngine &engine);
