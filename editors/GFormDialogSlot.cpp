/*
 * Each slot passes its call straight to the dialog given at construction, which must therefore
 * outlive these calls; the result of apply() is dropped.
 */
#include "GFormDialogSlot.h"

#include "GFormDialogInterface.h"

namespace gformdialog {

GFormDialogSlot::GFormDialogSlot(GFormDialogInterface *dialog, QObject *parent)
    : QObject(parent)
    , m_dialog(dialog)
{
}

void GFormDialogSlot::slotApply()
{
    m_dialog->apply();
}

void GFormDialogSlot::slotReset()
{
    m_dialog->reset();
}

void GFormDialogSlot::slotChanged()
{
    m_dialog->changed();
}

void GFormDialogSlot::slotClose()
{
    m_dialog->close();
}

} // namespace gformdialog
