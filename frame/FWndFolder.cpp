/*
 * Fills an icon view with the children of one tree folder and widens the grid until every name
 * fits. The constructor does all of this and reads the folder only during the call, so later
 * changes of the tree do not reach the page. The query in loadData() brings no content. A double
 * click hands the item's id to the tree, whose new selection then replaces this page.
 */
#include "FWndFolder.h"

#include "DBConn.h"
#include "FFolderItem.h"
#include "FMainTree.h"
#include "FMainTreeItem.h"
#include "FSetMainTreeEvent.h"
#include "FWindow.h"
#include "UtGlobals.h"
#include "UtUtils.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <cmath>

namespace {

// The narrowest width at which the text wraps onto at most two lines: the
// best split between two of its words (a single word stays whole).
int twoLineWidth(const QString &text, const QFontMetricsF &metrics)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The whole text on one line is the starting value, so a single word skips the loop and an
    // empty text gives 0. At 10 units per character, "aa bbbb cc" starts at 100 and either split
    // lowers it to 70.
    qreal best = metrics.horizontalAdvance(words.join(QLatin1Char(' ')));
    for (qsizetype split = 1; split < words.size(); ++split)
        best = std::min(best, std::max(metrics.horizontalAdvance(words.first(split).join(QLatin1Char(' '))),
                                       metrics.horizontalAdvance(words.sliced(split).join(QLatin1Char(' ')))));
    return int(std::ceil(best));
}

} // namespace

FWndFolder::FWndFolder(QWidget *parent, const FMainTreeItem *folder)
    : TFWndFolder(parent, "FWndFolder")
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, m_ivChildren->palette().color(QPalette::Base));
    setPalette(pal);
    // A child widget does not paint its Window colour by itself; without this the view's surround
    // would keep the parent's background.
    setAutoFillBackground(true);

    if (!folder)
        return;
    const int width = getMaxWordWidth(folder);
    if (m_ivChildren->gridSize().width() < width)
        m_ivChildren->setGridSize(QSize(width, m_ivChildren->gridSize().height()));
    // Hidden items are taken out of their folder, so every child is shown.
    for (int i = 0; i < folder->childCount(); ++i) {
        const QTreeWidgetItem *child = folder->child(i);
        // The type check is what makes the static_cast below valid.
        if (child->type() != FMainTreeItem::RttiType)
            continue;
        const auto *item = static_cast<const FMainTreeItem *>(child);
        new FFolderItem(m_ivChildren, item->text(0),
                        item->currentPixmap(FIconSet::Large, FIconSet::Normal, FIconSet::Off), item->id());
    }
    // Must follow the loop, because it measures the items already in the view.
    fitGridToNames();
}

void FWndFolder::fitGridToNames()
{
    // The grid only grows: the widest word's width above and the fixed cell
    // stay the least. Every name wraps onto at most two lines below its icon.
    const QStyle *style = m_ivChildren->style();
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_ivChildren) + 1;
    const QFontMetricsF metrics(m_ivChildren->font());
    QSize grid = m_ivChildren->gridSize();
    // With a text margin of 3, a two-line width of 70 asks for 70 + 2 * 3 + 1 = 77.
    for (int row = 0; row < m_ivChildren->count(); ++row)
        grid.setWidth(std::max(grid.width(), twoLineWidth(m_ivChildren->item(row)->text(), metrics) + 2 * textMargin + 1));

    // The cell's height is what the view's own delegate needs at that width.
    QStyleOptionViewItem option;
    option.initFrom(m_ivChildren);
    option.font = m_ivChildren->font();
    const int iconExtent = style->pixelMetric(QStyle::PM_IconViewIconSize, nullptr, m_ivChildren);
    option.decorationSize = m_ivChildren->iconSize().isValid() ? m_ivChildren->iconSize() : QSize(iconExtent, iconExtent);
    option.decorationPosition = QStyleOptionViewItem::Top;
    option.displayAlignment = Qt::AlignCenter;
    option.features = QStyleOptionViewItem::WrapText;
    // The delegate wraps the text to this width, so the grid's width must be settled before
    // heights are asked for.
    option.rect = QRect(QPoint(0, 0), grid);
    const QAbstractItemDelegate *delegate = m_ivChildren->itemDelegate();
    for (int row = 0; row < m_ivChildren->count(); ++row) {
        const QSize hint = delegate->sizeHint(option, m_ivChildren->model()->index(row, 0));
        // Each dimension grows separately: 77x60 with a hint of 70x72 becomes 77x72.
        grid = grid.expandedTo(hint);
    }
    m_ivChildren->setGridSize(grid);
}

FWndFolder::~FWndFolder()
{
    // An answer still outstanding would otherwise be delivered to a destroyed page.
    if (DBConn *conn = db())
        conn->cancelRequests(this);
}

void FWndFolder::loadData(bool)
{
    if (DBConn *conn = db())
        conn->asynExec(QStringLiteral("select dummy from info"), this, &FWndFolder::slotCheckFinished);
    // Reported at once, without waiting for the query, since the icons already exist.
    dataLoaded();
}

void FWndFolder::slotCheckFinished(DBReq *)
{
}

int FWndFolder::getMaxWordWidth(const FMainTreeItem *folder) const
{
    QStringList texts;
    for (int i = 0; i < folder->childCount(); ++i)
        texts << folder->child(i)->text(0);
    return utMaxWordWidth(texts, font());
}

void FWndFolder::slotDoubleClicked(QListWidgetItem *item)
{
    if (!item || item->type() != FFolderItem::RttiType)
        return;
    FWindow *window = utWnd();
    FMainTree *tree = window ? window->mainTree() : nullptr;
    // Posted rather than called, because the new selection deletes this page while the slot may
    // still be running. The event queue takes ownership of the event.
    if (tree)
        QCoreApplication::postEvent(tree, new FSetMainTreeEvent(static_cast<FFolderItem *>(item)->m_id));
}
