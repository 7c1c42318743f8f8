/*
 * Stores a column layout's key and version, fixed at construction.
 */
#include "ColsRegData.h"

ColsRegData::ColsRegData(const QString &key, int version)
    : version(version)
    , key(key)
{
}

ColsRegData::~ColsRegData() = default;
