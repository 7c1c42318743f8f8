#pragma once

// What the slot adapter of a definition editor dialog calls.
class GFormDialogInterface
{
public:
    virtual ~GFormDialogInterface() = default;
    virtual bool apply() = 0;
    virtual void reset() = 0;
    virtual void close() = 0;
    virtual void changed() = 0;
};
