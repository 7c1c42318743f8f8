#pragma once

// Caller data attached to a table model, deleted with it. Callers derive
// their own data from it.
class DBUserInfo
{
public:
    DBUserInfo() = default;
    virtual ~DBUserInfo();
    DBUserInfo(const DBUserInfo &) = default;
    DBUserInfo &operator=(const DBUserInfo &) = default;
};
