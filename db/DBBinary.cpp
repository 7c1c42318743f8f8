/*
 * Defines the virtual destructor out of line, giving the vtable a single home.
 */
#include "DBBinary.h"

DBBinary::~DBBinary() = default;
