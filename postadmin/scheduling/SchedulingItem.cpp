/*
 * Turns the coded columns of a scheduled action into readable cells. showCol picks the cell by
 * column name and passes the row's raw text to time, allowDial or action. The time cell draws on
 * more than its own column: it joins "TimeType", "Time" and "TimeInt" into one text.
 */
#include "SchedulingItem.h"

#include "MailImages.h"
#include "Scheduler.h"
#include "SchedulingWnd.h"
#include "VCol.h"
#include "VListView.h"
#include "VpbUtFormat.h"

#include <QCoreApplication>
#include <QIcon>
#include <QStringList>

SchedulingItem::SchedulingItem(VListView *list, DBRow *row, VCols *cols) : VCheckListItem(list, row, cols)
{
}

bool SchedulingItem::showCol(const VCol &col)
{
    // Icon and text go to the section the column occupies, not to a fixed index.
    const int section = col.m_section;
    if (col.m_name.compare(QLatin1String("TimeType"), Qt::CaseInsensitive) == 0) {
        setIcon(section, QIcon(pixmap()));
        setText(section, time(rowText(QStringLiteral("TimeType"))));
        return true;
    }
    if (col.m_name.compare(QLatin1String("AllowDial"), Qt::CaseInsensitive) == 0) {
        setText(section, allowDial(rowText(QStringLiteral("AllowDial"))));
        return true;
    }
    if (col.m_name.compare(QLatin1String("Action"), Qt::CaseInsensitive) == 0) {
        setText(section, action(rowText(QStringLiteral("Action"))));
        return true;
    }
    // False reports that the column was not handled here; "Desc" takes this way.
    return false;
}

QString SchedulingItem::checkColumnName() const
{
    return QStringLiteral("Enabled");
}

const QPixmap &SchedulingItem::pixmap()
{
    // A function-local static is made at the first call, which matters because a QPixmap needs a
    // running QGuiApplication.
    static const QPixmap icon = MailImages::pixmap(QStringLiteral("scheduling_tree.png"));
    return icon;
}

QString SchedulingItem::time(const QString &timeType) const
{
    bool known = false;
    // toInt returns 0 on failure, so without the flag an unreadable type would pass for type 0.
    // Negative types are sorted out below, before the cast to unsigned would make them huge.
    const int type = timeType.trimmed().toInt(&known);
    const unsigned int minutes = rowText(QStringLiteral("Time")).trimmed().toUInt();
    // A type this console does not know shows no word and the time as an
    // interval.
    QString text = Scheduler::textTimeType(known && type >= 0 ? unsigned(type) : 2u);
    if (!text.isEmpty())
        text += QLatin1Char(' ');
    // Type 1 is a time of day: 510 minutes give "08:30". Other types go through the interval
    // format.
    if (known && type == 1)
        text += SchedulingWnd::timeFormat(minutes, false);
    else
        text += vpbUtFormatTimeEx(minutes);
    const QString range = rowText(QStringLiteral("TimeInt"));
    // A range named Night adds (Valid only at time range "Night"). The opening bracket belongs to
    // the translated text and the closing one is added here, so a translation has to keep the
    // bracket open.
    if (!range.isEmpty()) {
        text += QLatin1Char(' ')
            + QCoreApplication::translate("SchedulingItem", "(Valid only at time range ") + QLatin1Char('"')
            + range + QLatin1String("\")");
    }
    return text;
}

QString SchedulingItem::allowDial(const QString &value) const
{
    return value.trimmed().toInt() != 0 ? Scheduler::textAllowDial() : Scheduler::textNotAllowDial();
}

QString SchedulingItem::action(const QString &value) const
{
    // The same bits as in SchedulingDlg: 3 lists send mail and POP3 with a comma between them, and
    // 0 leaves the cell empty.
    const int actions = value.trimmed().toInt();
    QStringList texts;
    if (actions & 1)
        texts << Scheduler::textActionSendMail();
    if (actions & 2)
        texts << Scheduler::textActionPop3();
    if (actions & 4)
        texts << Scheduler::textActionEtrn();
    return texts.join(QLatin1String(", "));
}
