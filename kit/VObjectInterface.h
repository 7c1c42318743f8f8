#pragma once

#include <QString>

// What a loading object's slot adapter calls.
class VObjectInterface
{
public:
    virtual ~VObjectInterface() = default;
    // An asynchronous load has completed.
    virtual void dataLoaded() = 0;
    // An asynchronous load has failed with the given error text.
    virtual void dataError(const QString &text) = 0;
};
