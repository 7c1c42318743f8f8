#pragma once

#include "DBStr.h"

// A raw text cell: bytes taken one to one as Latin-1 characters.
class DBRawStr : public DBStr
{
public:
    DBRawStr() = default;
    DBRawStr(const DBRawStr &) = default;
    DBRawStr &operator=(const DBRawStr &) = default;
    ~DBRawStr() override;

    DBValBase *clone() const override { return new DBRawStr(*this); }

    // As DBStr::setString, but the bytes are Latin-1.
    void setString(const char *bytes) override;
};
