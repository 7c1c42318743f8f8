/*
 * Keeps the opening value beside the current one, which only fromDialog() overwrites, so
 * valueChanged() can compare the two.
 */
#include "AntivirEditValueDlg.h"

#include "VDialogFlags.h"

AntivirEditValueDlg::AntivirEditValueDlg(QWidget *parent, const QString &name, const QString &value)
    : VDialog<TAntivirEditValueDlg>(parent, "AntivirEditValueDlg", true, vDialogFlags),
      m_initialValue(value), m_value(value)
{
    m_lblName->setText(name);
    m_edValue->setText(value);
}

void AntivirEditValueDlg::fromDialog()
{
    m_value = m_edValue->text();
}
