/*
 * Fills a text cell from UTF-8 bytes or makes it null.
 */
#include "DBStr.h"

DBStr::~DBStr() = default;

void DBStr::setString(const char *bytes)
{
    if (!bytes) {
        setNull(true);
        return;
    }
    set(QString::fromUtf8(bytes));
}
