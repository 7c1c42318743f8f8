#pragma once

class SimEngine;

// The services section: one settings table per network service
// ("service-smtp" ... "service-https"), their listen addresses
// ("ServicePorts"), the news service's options ("Nntp"), the interface
// addresses the listen entries may name and the start and stop procedures.
void installServices(SimEngine &engine);
