/*
 * Draws the Name column of a picker row, icon and text together, and reports other columns as not
 * handled.
 */
#include "FindUserItem.h"

#include "FindUserDlg.h"
#include "MailImages.h"
#include "VCol.h"

FindUserItem::FindUserItem(QTreeWidget *view, DBRow *row, VCols *cols, bool group)
    : VListViewItem(view, row, cols), m_group(group)
{
}

bool FindUserItem::showCol(const VCol &col)
{
    if (col.m_name != QLatin1String("Name"))
        return false;
    setIcon(col.m_section, pixmap());
    setText(col.m_section, name(rowText(col.m_name)));
    return true;
}

QString FindUserItem::name(const QString &text) const
{
    return m_group ? FindUserDlg::groupName(text) : text;
}

const QPixmap &FindUserItem::pixmap() const
{
    // Function-local statics load both pictures once, on the first call, and later calls hand out
    // references to the same two.
    static const QPixmap user = MailImages::pixmap(QStringLiteral("users_tree.png"));
    static const QPixmap group = MailImages::pixmap(QStringLiteral("groups_tree.png"));
    return m_group ? group : user;
}
