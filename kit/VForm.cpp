/*
 * Passes a control's change to the data, files it and announces it, except during updates.
 */
#include "VForm.h"

VForm::VForm(QWidget *parent, const char *name)
    : VView<QWidget>(parent, name)
{
}

void VForm::slotChange()
{
    if (m_updating)
        return;
    fromForm();
    setChanges();
    emit signalDataChanged();
}
