/*
 * Shows one sorting rule as a list row with a check box bound to "Enabled"; showCol() adds an icon
 * to the "To" column and leaves the text of the cells to the base class.
 */
#include "Pop3RulesItem.h"

#include "MailImages.h"
#include "VCol.h"
#include "VListView.h"

#include <QIcon>

static QPixmap loadRulePicture()
{
    return MailImages::pixmap(QStringLiteral("pop3rules_list.png"));
}

Pop3RulesItem::Pop3RulesItem(VListView *list, DBRow *row, VCols *cols)
    : VCheckListItem(list, row, cols, VCheckListItem::WithBox)
{
}

bool Pop3RulesItem::showCol(const VCol &col)
{
    if (col.m_name.compare(QLatin1String("To"), Qt::CaseInsensitive) == 0)
        setIcon(col.m_section, QIcon(pixmap()));
    return false;
}

QString Pop3RulesItem::checkColumnName() const
{
    return QStringLiteral("Enabled");
}

const QPixmap &Pop3RulesItem::pixmap()
{
    static const QPixmap icon = loadRulePicture();
    return icon;
}
