/*
 * Defines the integer cell's virtual destructor; the value handling comes from DBVal<int>.
 */
#include "DBInt.h"

DBInt::~DBInt() = default;
