/*
 * Limits both Y fields to numbers from 0 up and checks on OK that the two ends are in order.
 */
#include "GDlgChartAdmin.h"

#include "UtNumValidator.h"
#include "UtUtils.h"

#include <limits>

GDlgChartAdmin::GDlgChartAdmin(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : VDialog<TGDlgChartAdmin>(parent, name, modal, flags)
{
    auto *range = new UtNumValidator<long long>(0, std::numeric_limits<int>::max(), this);
    m_edMinY->setValidator(range);
    m_edMaxY->setValidator(range);
}

qint64 GDlgChartAdmin::minY() const
{
    return utAtoI64(m_edMinY->text().toLatin1().constData());
}

qint64 GDlgChartAdmin::maxY() const
{
    return utAtoI64(m_edMaxY->text().toLatin1().constData());
}

bool GDlgChartAdmin::preAccept()
{
    const qint64 min = minY();
    const qint64 max = maxY();
    // A 0 at either end skips the order check: 500 to 0 passes, 500 to 500 is refused.
    if (max == 0 || min == 0 || min < max)
        return true;
    warningMessage(tr("Maximal value must be greater than minimal value!"));
    return false;
}
