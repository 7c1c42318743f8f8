#pragma once

#include "StatusListItem.h"

#include <QDateTime>
#include <QPixmap>
#include <QString>

class VListView;

// One queued message. "size" sorts as a number, "create" and "nexttry" as
// times (texts that are no time sort before all times, in their order);
// the row reads its size and its two times once, when it is made.
class MailQueueItem : public StatusListItem
{
public:
    MailQueueItem(VListView *list, DBRow *row, VCols *cols);

    bool showCol(const VCol &col) override;
    bool sortNumber(int column, qint64 *number) const override;

    // The queue picture, loaded once and shared by every row.
    static const QPixmap &pixmap();
    // A queue time "d Mon yyyy hh:mm:ss" (single spaces) read as UTC: the
    // month by its English three-letter name, any case, an unknown name as
    // January. *ok is false, and the result null, for a text whose day,
    // year, hours, minutes or seconds are no number, and for values that
    // make no date or time (31 Feb, hour 24).
    static QDateTime getDateFromString(const QString &text, bool *ok);
    // Negative, 0 or positive as time text a is before, with or after b;
    // a text that is no time is before every time.
    static int compareDate(const QString &a, const QString &b);
    // The sort number of a time text: its seconds, the lowest number for a
    // text that is no time.
    static qint64 dateOrder(const QString &text);

private:
    qint64 m_size;
    qint64 m_create;
    qint64 m_nexttry;
};
