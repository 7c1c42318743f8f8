#pragma once

// A generated window form with the behaviour its window class adds left
// out: the form alone, for tests of the form itself.

#include <QString>

template <class T>
class BuiltWindowForm : public T
{
public:
    BuiltWindowForm() : T(nullptr, nullptr) {}
    void loadData(bool) override {}
    bool applyChanges() override { return true; }
    void resetChanges() override {}
    void setChanges() override {}
    bool toForm() override { return true; }
    void dataLoaded() override {}
    void dataError(const QString &) override {}
    bool slotApplyExec(bool *ok) override
    {
        if (ok)
            *ok = true;
        return true;
    }
    void slotResetExec() override {}
    void slotUpdateViewExec() override {}
};
