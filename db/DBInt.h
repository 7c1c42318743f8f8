#pragma once

#include "DBVal.h"

// A cell of type INT: a signed 32-bit integer.
class DBInt : public DBVal<int>
{
public:
    DBInt() = default;
    DBInt(const DBInt &) = default;
    DBInt &operator=(const DBInt &) = default;
    ~DBInt() override;

    DBValBase *clone() const override { return new DBInt(*this); }
};
