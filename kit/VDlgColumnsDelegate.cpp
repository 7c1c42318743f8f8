/*
 * Draws the column rows without the focus state and greys the text of those whose AlwaysShownRole
 * is set.
 */
#include "VDlgColumnsDelegate.h"

#include "VDlgColumnsItem.h"

void VDlgColumnsDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus;
    if (index.data(VDlgColumnsItem::AlwaysShownRole).toBool()) {
        // Both text colours are set in each group, so the text stays grey when the row is selected
        // or the window inactive.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            option->palette.setColor(group, QPalette::Text, Qt::darkGray);
            option->palette.setColor(group, QPalette::HighlightedText, Qt::darkGray);
        }
    }
}
