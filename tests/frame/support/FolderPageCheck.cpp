/*
 * Compares, for each item of a list view, the text area that the view's style grants it with the
 * room the wrapped name would take, and describes the items where the area is too small. The
 * option is first set up by hand as for icons above centred text, then completed by the delegate
 * with the item's own text and icon. An empty result means that every name fits.
 */
#include "FolderPageCheck.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// Fills an item's option as the view's delegate paints it.
class OptionDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::initStyleOption;
};

} // namespace

QStringList cutFolderPageNames(QListWidget *view)
{
    // visualRect() below reads the laid-out geometry, so the layout has to be done first.
    view->doItemsLayout();
    const QStyle *style = view->style();
    // The style keeps this margin free on both sides when it draws the text.
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int iconExtent = style->pixelMetric(QStyle::PM_IconViewIconSize, nullptr, view);
    const QFontMetrics metrics(view->font());
    const int twoLines = metrics.boundingRect(QRect(0, 0, 1000, 1000), 0, QStringLiteral("X\nX")).height();
    OptionDelegate delegate;
    QStringList cut;
    for (int row = 0; row < view->count(); ++row) {
        const QModelIndex index = view->model()->index(row, 0);
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.font = view->font();
        option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(iconExtent, iconExtent);
        option.decorationPosition = QStyleOptionViewItem::Top;
        option.displayAlignment = Qt::AlignCenter;
        option.features = QStyleOptionViewItem::WrapText;
        option.rect = view->visualRect(index);
        delegate.initStyleOption(&option, index);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view)
                               .adjusted(textMargin, 0, -textMargin, 0);
        // The height of 10000 leaves only the width as a limit. A single word wider than the area
        // cannot wrap and shows up as a needed width above the area's.
        const QRect needed = metrics.boundingRect(QRect(area.topLeft(), QSize(area.width(), 10000)),
                                                  Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop, option.text);
        const bool fits = needed.width() <= area.width() && needed.height() <= area.height()
                          && needed.height() <= twoLines;
        if (!fits)
            cut << QStringLiteral("%1 (needs %2x%3, has %4x%5)")
                       .arg(option.text)
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(area.width())
                       .arg(area.height());
    }
    return cut;
}
