/*
 * Defines the virtual destructor out of line, giving the vtable one home.
 */
#include "DBUserInfo.h"

DBUserInfo::~DBUserInfo() = default;
