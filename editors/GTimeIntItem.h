#pragma once

#include "GDefinitionItem.h"

class QPixmap;

// A row of the time ranges editor: a range node, or one period of a range
// (daily hours on chosen weekdays, a weekly span or an absolute span).
class GTimeIntItem : public GDefinitionItem
{
public:
    using GDefinitionItem::GDefinitionItem;

    bool showCol(const VCol &col) override;

    // The range icon other windows put before range names (small: 14 pixels).
    static const QPixmap *pixmapTimeIntGroup(bool small);
    const QPixmap *pixmap() const;
    QString txtName() const;
    QString txtType() const;
    QString txtDesc() const;

    // The texts of a period given by its Type text, Days, Start and End.
    static QString periodText(const QString &type, const QString &days, qint64 start, qint64 end);
    static QString daysText(const QString &type, const QString &days);

    // Seconds since midnight into hours, minutes and seconds.
    static void parseTime0(int secs, int *h, int *m, int *s);
    // Seconds since Monday 0:00 into the weekday index (0 Monday) and the time.
    static void parseTime1(int secs, int *d, int *h, int *m, int *s);
    // 0 "Monday" to 6 "Sunday"; any other index a single blank.
    static QString getLongDayName(int index);
    // 1 "January" to 12 "December"; any other number the empty text.
    static QString getLongMonthName(int month);
};
