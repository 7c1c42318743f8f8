/*
 * Fills a text cell from Latin-1 bytes up to the NUL, so byte 0xE9 becomes U+00E9; a null pointer
 * makes the cell null.
 */
#include "DBRawStr.h"

DBRawStr::~DBRawStr() = default;

void DBRawStr::setString(const char *bytes)
{
    if (!bytes) {
        setNull(true);
        return;
    }
    set(QString::fromLatin1(bytes));
}
