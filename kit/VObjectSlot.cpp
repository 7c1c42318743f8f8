/*
 * Passes load results, received as slots, on to the interface given at construction, and keeps one
 * start-up counter shared by all instances.
 */
#include "VObjectSlot.h"

#include "VObjectInterface.h"

namespace vobject {

int VObjectSlot::s_appInit = 0;

VObjectSlot::VObjectSlot(VObjectInterface *object)
    : m_interface(object)
{
}

void VObjectSlot::setAppInit(bool on)
{
    s_appInit += on ? 1 : -1;
}

void VObjectSlot::slotDataLoaded()
{
    m_interface->dataLoaded();
}

void VObjectSlot::slotDataError(const QString &text)
{
    m_interface->dataError(text);
}

} // namespace vobject
