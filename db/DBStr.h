#pragma once

#include "DBVal.h"

// A text cell: STRING, PWD and every type code without a class of its own.
class DBStr : public DBVal<QString>
{
public:
    DBStr() = default;
    DBStr(const DBStr &) = default;
    DBStr &operator=(const DBStr &) = default;
    ~DBStr() override;

    DBValBase *clone() const override { return new DBStr(*this); }

    // A null pointer makes the value empty and null; otherwise the bytes are
    // decoded as UTF-8.
    virtual void setString(const char *bytes);
};
