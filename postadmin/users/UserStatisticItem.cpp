#include "UserStatisticItem.h"

#include <QDateTime>

QString UserStatisticItem::timeToDDMMYYYY(qint64 t)
{
    if (t == 0)
        return QString();
    const QDateTime when = QDateTime::fromSecsSinceEpoch(t, Qt::LocalTime);
    const QDate d = when.date();
    const QTime h = when.time();
    return QString::asprintf("%d.%d.%d %d:%02d:%02d", d.day(), d.month(), d.year(), h.hour(),
                             h.minute(), h.second());
}
