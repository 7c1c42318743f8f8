#pragma once

#include "DBCOL.h"

// Column sets of the read-only helper tables that several windows load
// beside their own.
class VpbHelperCols
{
public:
    VpbHelperCols() = delete;

    // "get_auth_types()": the authentication kinds with their ids.
    static const DBCOL authTypes[];
    // "Smtp": the server's message size limit.
    static const DBCOL smtpLimit[];
    // "Group": the groups of a domain as the account dialogs list them.
    static const DBCOL groups[];
};
