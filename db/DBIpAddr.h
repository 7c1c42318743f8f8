#pragma once

#include "DBVal.h"

// A cell of type IPADDR: an IPv4 address in network byte order.
class DBIpAddr : public DBVal<in_addr>
{
public:
    DBIpAddr() = default;
    DBIpAddr(const DBIpAddr &) = default;
    DBIpAddr &operator=(const DBIpAddr &) = default;
    ~DBIpAddr() override;

    DBValBase *clone() const override { return new DBIpAddr(*this); }
};
