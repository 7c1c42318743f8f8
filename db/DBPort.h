#pragma once

#include "DBVal.h"

// A cell of type PORT: a port number in network byte order.
// value() is the stored form; port() the number in host order.
class DBPort : public DBVal<unsigned short>
{
public:
    DBPort() = default;
    DBPort(const DBPort &) = default;
    DBPort &operator=(const DBPort &) = default;
    ~DBPort() override;

    DBValBase *clone() const override { return new DBPort(*this); }

    unsigned short port() const;
};
