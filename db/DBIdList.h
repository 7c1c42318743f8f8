#pragma once

#include "DBVal.h"

// A cell of type IDLIST: a list of ids, as text joined by ",".
class DBIdList : public DBVal<QStringList>
{
public:
    DBIdList() = default;
    DBIdList(const DBIdList &) = default;
    DBIdList &operator=(const DBIdList &) = default;
    ~DBIdList() override;

    DBValBase *clone() const override { return new DBIdList(*this); }

    // {"a","b"}: each id escaped between double quotes.
    QString sqltext() const override;
    // A null pointer empties the list and makes it null; otherwise the bytes
    // are decoded as UTF-8 and split at ",".
    virtual void setString(const char *bytes);
};
