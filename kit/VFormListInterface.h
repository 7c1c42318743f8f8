/*
 * Declares the list actions as pure virtual methods, so that code outside the templates can call
 * any list form.
 */
#pragma once

class VCheckListItem;

// What a list form's slot adapter calls.
class VFormListInterface
{
public:
    virtual ~VFormListInterface() = default;
    virtual void add() = 0;
    virtual void edit() = 0;
    virtual void remove() = 0;
    virtual void selectionChanged() = 0;
    virtual void commandProcessing(int command) = 0;
    virtual void itemChecked(VCheckListItem *item) = 0;
};
