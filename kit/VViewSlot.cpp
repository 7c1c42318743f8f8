/*
 * Forwards each slot call directly to the view given at construction, which must outlive those
 * calls.
 */
#include "VViewSlot.h"

#include "VViewInterface.h"

namespace vview {

VViewSlot::VViewSlot(VViewInterface *view)
    : m_interface(view)
{
}

void VViewSlot::slotApply(bool *ok)
{
    m_interface->slotApplyExec(ok);
}

void VViewSlot::slotReset()
{
    m_interface->slotResetExec();
}

void VViewSlot::slotUpdateView()
{
    m_interface->slotUpdateViewExec();
}

} // namespace vview
