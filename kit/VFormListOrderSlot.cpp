/*
 * Each slot calls straight into the form given at construction, which is not owned and must
 * outlive the signals delivered here.
 */
#include "VFormListOrderSlot.h"

#include "VFormListOrderInterface.h"

namespace vformlistorder {

VFormListOrderSlot::VFormListOrderSlot(VFormListOrderInterface *form)
    : m_interface(form)
{
}

void VFormListOrderSlot::slotUp()
{
    m_interface->up();
}

void VFormListOrderSlot::slotDown()
{
    m_interface->down();
}

void VFormListOrderSlot::slotDuplicate()
{
    m_interface->duplicate();
}

} // namespace vformlistorder
