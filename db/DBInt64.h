#pragma once

#include "DBVal.h"

// A cell of type INT64: a signed 64-bit integer.
class DBInt64 : public DBVal<long long>
{
public:
    DBInt64() = default;
    DBInt64(const DBInt64 &) = default;
    DBInt64 &operator=(const DBInt64 &) = default;
    ~DBInt64() override;

    DBValBase *clone() const override { return new DBInt64(*this); }
};
