/*
 * Shows the device type column of a list row as text with a picture and returns false for the
 * other columns.
 */
#include "FaxDevicesItem.h"

#include "DBRow.h"
#include "FaxDevices.h"
#include "MailImages.h"
#include "VCol.h"
#include "VListView.h"

#include <QIcon>

FaxDevicesItem::FaxDevicesItem(VListView *list, DBRow *row, VCols *cols) : VListViewItem(list, row, cols) {}

bool FaxDevicesItem::showCol(const VCol &col)
{
    if (!col.isNamed("DeviceType"))
        return false;
    bool ok = false;
    const int type = rowText(QStringLiteral("DeviceType")).trimmed().toInt(&ok);
    // A type that is unreadable or negative is passed on as the largest unsigned value, and the
    // row then gets the ISDN picture.
    setText(col.m_section, FaxDevices::textType(ok && type >= 0 ? unsigned(type) : ~0u));
    setIcon(col.m_section, QIcon(type == FaxDevices::AnalogType ? analogPixmap() : isdnPixmap()));
    return true;
}

const QPixmap &FaxDevicesItem::analogPixmap()
{
    // Loaded on the first call and not at program start, because a QPixmap needs the running GUI
    // application.
    static const QPixmap picture = MailImages::pixmap(QStringLiteral("faxdevicesanalog_list.png"));
    return picture;
}

const QPixmap &FaxDevicesItem::isdnPixmap()
{
    static const QPixmap picture = MailImages::pixmap(QStringLiteral("faxdevicesisdn_list.png"));
    return picture;
}
