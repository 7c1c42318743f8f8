#pragma once

// What an ordered list form's slot adapter calls.
class VFormListOrderInterface
{
public:
    virtual ~VFormListOrderInterface() = default;
    virtual void up() = 0;
    virtual void down() = 0;
    virtual void duplicate() = 0;
};
