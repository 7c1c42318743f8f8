#pragma once

class SimEngine;

// The user templates: the table "Template", keyed by its name, without
// sample rows yet.
void installTemplates(SimEngine &engine);
