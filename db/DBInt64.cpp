/*
 * Defines the 64-bit cell's virtual destructor; the value handling comes from DBVal<long long>.
 */
#include "DBInt64.h"

DBInt64::~DBInt64() = default;
