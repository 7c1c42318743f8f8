#include "AntivirEditValueDlg.h"

namespace {

constexpr Qt::WindowFlags dialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace

AntivirEditValueDlg::AntivirEditValueDlg(QWidget *parent, const QString &name, const QString &value)
    : VDialog<TAntivirEditValueDlg>(parent, "AntivirEditValueDlg", true, dialogFlags),
      m_initialValue(value), m_value(value)
{
    m_lblName->setText(name);
    m_edValue->setText(value);
}

void AntivirEditValueDlg::fromDialog()
{
    m_value = m_edValue->text();
}
