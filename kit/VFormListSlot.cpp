/*
 * Passes each signal straight on to the form given at construction, with the command number and
 * item pointer unchanged. The form is neither owned nor checked, so it must outlive the
 * connections.
 */
#include "VFormListSlot.h"

#include "VFormListInterface.h"

namespace vformlist {

VFormListSlot::VFormListSlot(VFormListInterface *form)
    : m_interface(form)
{
}

void VFormListSlot::slotAdd()
{
    m_interface->add();
}

void VFormListSlot::slotEdit()
{
    m_interface->edit();
}

void VFormListSlot::slotRemove()
{
    m_interface->remove();
}

void VFormListSlot::slotSelectionChanged()
{
    m_interface->selectionChanged();
}

void VFormListSlot::slotCommand(int command)
{
    m_interface->commandProcessing(command);
}

void VFormListSlot::slotItemChecked(VCheckListItem *item)
{
    m_interface->itemChecked(item);
}

} // namespace vformlist
