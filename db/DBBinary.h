#pragma once

#include "DBRawStr.h"

// A cell of type BINARY, held as lower-case hexadecimal text.
class DBBinary : public DBRawStr
{
public:
    DBBinary() = default;
    DBBinary(const DBBinary &) = default;
    DBBinary &operator=(const DBBinary &) = default;
    ~DBBinary() override;

    DBValBase *clone() const override { return new DBBinary(*this); }
};
