#pragma once

#include "DBCOL.h"

#include <QString>

// Special entries of the rights list of templates and users. Server literals, never translated.
class Template
{
public:
    Template() = delete;

    // The password is kept in the server's SHA form.
    static const QString nameAuthorizationSHA;
    // The columns of the server's "Template" table, as every window that
    // reads it loads them.
    static const DBCOL columns[];
};
