#pragma once

// What a view's slot adapter calls.
class VViewInterface
{
public:
    virtual ~VViewInterface() = default;
    virtual bool slotApplyExec(bool *ok) = 0;
    virtual void slotResetExec() = 0;
    virtual void slotUpdateViewExec() = 0;
};
