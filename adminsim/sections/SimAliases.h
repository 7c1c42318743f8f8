#pragma once

class SimEngine;

// The address aliases: the table "Alias" (left side, right side, domain,
// description) with the sample aliases of the primary domain, the mail
// plugins ("ProgramList()"), the public folder list ("FolderList") and the
// resolution of an address to its final recipients ("check_alias").
void installAliases(SimEngine &engine);
