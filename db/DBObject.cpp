/*
 * Defines the virtual destructor, which lets derived objects be deleted through a DBObject
 * pointer.
 */
#include "DBObject.h"

DBObject::~DBObject() = default;
