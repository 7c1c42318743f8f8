/*
 * Draws a server row, treating two columns specially and leaving the others to the caller by
 * returning false.
 */
#include "EtrnServersItem.h"

#include "MailImages.h"
#include "VCol.h"
#include "VListView.h"
#include "VpbUtFormat.h"

#include <QIcon>

EtrnServersItem::EtrnServersItem(VListView *list, DBRow *row, VCols *cols)
    : VCheckListItem(list, row, cols, VCheckListItem::WithBox)
{
}

bool EtrnServersItem::showCol(const VCol &col)
{
    if (col.isNamed("Server")) {
        // Only the icon is set here; false is still returned, so the cell's text is left to the
        // caller.
        setIcon(col.m_section, QIcon(pixmap()));
        return false;
    }
    if (col.isNamed("Auth")) {
        setText(col.m_section, vpbUtYesNo(rowText(QStringLiteral("Auth"))));
        return true;
    }
    return false;
}

QString EtrnServersItem::checkColumnName() const
{
    return QStringLiteral("Enabled");
}

const QPixmap &EtrnServersItem::pixmap()
{
    // Loaded on the first call, not at program start, because a QPixmap needs the application
    // object to exist.
    static const QPixmap icon = MailImages::pixmap(QStringLiteral("etrndownload_tree.png"));
    return icon;
}
