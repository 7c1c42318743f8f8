/*
 * List item for one mapping: it sets the shared picture on the address column only and returns
 * false for every column.
 */
#include "FaxNumberEmailItem.h"

#include "MailImages.h"
#include "VCol.h"
#include "VListView.h"

#include <QIcon>

FaxNumberEmailItem::FaxNumberEmailItem(VListView *list, DBRow *row, VCols *cols) : VListViewItem(list, row, cols) {}

bool FaxNumberEmailItem::showCol(const VCol &col)
{
    if (col.isNamed("EmailAddress"))
        setIcon(col.m_section, QIcon(pixmap()));
    return false;
}

const QPixmap &FaxNumberEmailItem::pixmap()
{
    // Function-local, so the pixmap is made at the first call; a QPixmap needs the running GUI
    // application.
    static const QPixmap picture = MailImages::pixmap(QStringLiteral("faxnumberemail_list.png"));
    return picture;
}
