#pragma once

// A generated form alone, without its window's behaviour: the view
// operations the form leaves open filled in with doing nothing, so that
// form tests can build it and look at its widgets and connections.
//
//     FormCheck::BuiltForm<TAdvancedMiscWnd> form;

namespace FormCheck {

template <class T>
class BuiltForm : public T
{
public:
    using T::T;
    void loadData(bool) override {}
    bool applyChanges() override { return true; }
    void resetChanges() override {}
    void setChanges() override {}
    bool toForm() override { return true; }
};

} // namespace FormCheck
