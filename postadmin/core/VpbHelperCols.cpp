/*
 * Defines the columns, by type and name, of three helper tables; the header gives no array length,
 * so the null-name entry must stay last in each.
 */
#include "VpbHelperCols.h"

#include "tinydb_defs.h"

const DBCOL VpbHelperCols::authTypes[] = {{TinyDBInt, "ID", 0}, {TinyDBString, "Name", 0}, {0, nullptr, 0}};

const DBCOL VpbHelperCols::smtpLimit[] = {{TinyDBInt, "MaxMessageSize", 0}, {0, nullptr, 0}};

const DBCOL VpbHelperCols::groups[] = {{TinyDBString, "Name", 1},
                                       {TinyDBString, "Domain", 1},
                                       {TinyDBString, "Description", 0},
                                       {TinyDBInt, "$RowSource", 0},
                                       {0, nullptr, 0}};
