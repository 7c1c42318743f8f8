/*
 * Puts colour swatches into a combo box and draws them in two ways. append() stores a ready pixmap
 * for the closed combo and, under item roles, the colour and the size, from which the list's
 * delegate rebuilds a CColorItem for each swatch row it paints. Both ways end in
 * CColorItem::paint(), so the bar is the same in either.
 */
#include "CColorItem.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {
constexpr int SizeRole = CColorItem::ColorRole + 1;
} // namespace

CColorItem::CColorItem(const QColor &color, int width, int height)
    : m_color(color), m_width(width), m_height(height)
{
}

void CColorItem::paint(QPainter *painter, const QRect &rect, bool inList, bool selected, bool current,
                       const QPalette &palette, const QWidget *widget) const
{
    // Only the top left corner of rect counts: a 60 by 20 swatch in a row 200 pixels wide
    // highlights and frames just its own 60 by 20.
    const QRect item(rect.topLeft(), QSize(m_width, m_height));
    painter->save();
    if (inList && selected)
        painter->fillRect(item, palette.brush(QPalette::Highlight));
    // A 60 by 20 swatch gives a 50 by 10 bar; with a width or height of 10 or less nothing is left
    // and no bar is drawn.
    const QRect bar = item.adjusted(Inset, Inset, -Inset, -Inset);
    if (bar.isValid())
        painter->fillRect(bar, m_color);
    if (inList && current) {
        QStyleOptionFocusRect focus;
        focus.rect = item;
        focus.palette = palette;
        // Styles that draw the frame only after a keyboard focus change
        // (Fusion) draw it for the current swatch always.
        focus.state = QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = palette.color(selected ? QPalette::Highlight : QPalette::Base);
        QStyle *style = widget ? widget->style() : QApplication::style();
        // The frame keeps to the item's edge: styles that tint the whole
        // focus rectangle leave the bar and the highlight as they are.
        painter->setClipRegion(QRegion(item).subtracted(QRegion(item.adjusted(2, 2, -2, -2))));
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

QPixmap CColorItem::pixmap() const
{
    // A pixmap of zero size is null and cannot be painted on, hence at least one transparent
    // pixel.
    QPixmap out(qMax(m_width, 1), qMax(m_height, 1));
    out.fill(Qt::transparent);
    QPainter painter(&out);
    paint(&painter, out.rect(), false, false, false, QPalette(), nullptr);
    return out;
}

int CColorItem::append(QComboBox *combo, const CColorItem &item)
{
    // One delegate serves all the swatches of a combo, so only the first append installs it.
    if (!dynamic_cast<Delegate *>(combo->itemDelegate()))
        combo->setItemDelegate(new Delegate(combo));
    // The icon size belongs to the whole combo, so the last swatch appended sets it for the others
    // too; the open list goes by each row's SizeRole instead.
    combo->setIconSize(QSize(item.width(), item.height()));
    combo->addItem(QIcon(item.pixmap()), QString());
    const int index = combo->count() - 1;
    combo->setItemData(index, item.color(), ColorRole);
    combo->setItemData(index, QSize(item.width(), item.height()), SizeRole);
    combo->setItemData(index, colorName(item.color()), Qt::AccessibleTextRole);
    return index;
}

QColor CColorItem::colorAt(const QComboBox *combo, int index)
{
    // An index of -1, as when nothing is selected, has no data and also gives an invalid colour.
    return combo->itemData(index, ColorRole).value<QColor>();
}

QString CColorItem::colorName(const QColor &color)
{
    // Alpha is left out, so colours that differ only in transparency get the same words.
    return QCoreApplication::translate("CColorItem", "Red %1, green %2, blue %3")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue());
}

void CColorItem::Delegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const QVariant color = index.data(ColorRole);
    if (!color.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A row without a stored size yields an invalid QSize; the swatch then fills the row.
    const QSize size = index.data(SizeRole).toSize();
    const CColorItem item(color.value<QColor>(), size.isValid() ? size.width() : option.rect.width(),
                          size.isValid() ? size.height() : option.rect.height());
    const bool selected = option.state & QStyle::State_Selected;
    const bool current = option.state & QStyle::State_HasFocus;
    item.paint(painter, option.rect, true, selected, current, option.palette, option.widget);
}

QSize CColorItem::Delegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize size = index.data(SizeRole).toSize();
    return size.isValid() ? size : QStyledItemDelegate::sizeHint(option, index);
}
