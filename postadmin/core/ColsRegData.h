#pragma once

#include <QString>

// The name and version under which one list remembers its column layout
// (the name follows "/Columns/" in the settings). A layout remembered under
// another version is not applied.
class ColsRegData
{
public:
    ColsRegData(const QString &key, int version);
    virtual ~ColsRegData();

    ColsRegData(const ColsRegData &) = delete;
    ColsRegData &operator=(const ColsRegData &) = delete;

    const int version;
    const QString key;
};
