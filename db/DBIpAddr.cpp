/*
 * Defines the address cell's virtual destructor; the value handling comes from DBVal<in_addr>.
 */
#include "DBIpAddr.h"

DBIpAddr::~DBIpAddr() = default;
