/*
 * Formats the cells of a delivery row and gives the numbers it sorts by. Status, percent and time
 * are rewritten for showing, while sortNumber() reads the row's raw texts, so a suffix such as "
 * %" never gets into a number.
 */
#include "DeliveryTaskItem.h"

#include "ActiveConnectionsGeneralItem.h"
#include "MailImages.h"
#include "ShowDelivery.h"
#include "VCol.h"
#include "VListView.h"

#include <QIcon>

DeliveryTaskItem::DeliveryTaskItem(VListView *list, DBRow *row, VCols *cols) : StatusListItem(list, row, cols)
{
}

bool DeliveryTaskItem::showCol(const VCol &col)
{
    // Only the icon is set; false tells the caller that the text was not.
    if (col.isNamed("ID")) {
        setIcon(col.m_section, QIcon(pixmap()));
        return false;
    }
    if (col.isNamed("Status")) {
        setText(col.m_section, status(rowText(col)));
        return true;
    }
    if (col.isNamed("Percent")) {
        setText(col.m_section, percent(rowText(col)));
        return true;
    }
    if (col.isNamed("Time")) {
        setText(col.m_section, ActiveConnectionsGeneralItem::time(rowText(col)));
        return true;
    }
    return false;
}

bool DeliveryTaskItem::sortNumber(int column, qint64 *number) const
{
    // These names must equal the field names of the delivery table; a column outside the list
    // returns false and leaves the number untouched.
    for (const char *name : {"Time", "Size", "Percent"}) {
        if (isColumn(column, name)) {
            *number = rowText(QLatin1String(name)).trimmed().toInt();
            return true;
        }
    }
    return false;
}

const QPixmap &DeliveryTaskItem::pixmap()
{
    static const QPixmap icon = MailImages::pixmap(QStringLiteral("deliverytask_list.png"));
    return icon;
}

QString DeliveryTaskItem::status(const QString &value)
{
    bool ok = false;
    const int stage = value.trimmed().toInt(&ok);
    // A text that is no number takes the text of stage 0.
    if (!ok)
        return ShowDelivery::textStatus(0);
    // Checked before the cast, because a negative stage would turn into a huge unsigned value.
    // Stage 7 shows as "7", stage 6 as its text.
    if (stage < 0 || stage > 6)
        return QString::number(stage);
    return ShowDelivery::textStatus(unsigned(stage));
}

QString DeliveryTaskItem::percent(const QString &value)
{
    return value + QStringLiteral(" %");
}
