/*
 * Supplies the shared null text that at() returns by reference for out-of-range values.
 */
#include "VpbTextTable.h"

const QString &VpbTextTable::none()
{
    static const QString text;
    return text;
}
