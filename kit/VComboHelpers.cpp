/*
 * Builds sorted text lists without duplicates from table columns or string lists, puts them into
 * combo boxes, and searches and measures the items. The form with a current text goes through
 * gUniqueTexts(), the other table form through the string-list form. In both, the extra text is
 * put in front after sorting, so it stays first whatever it says.
 */
#include "VComboHelpers.h"

#include "DBRow.h"
#include "DBTable.h"
#include "UtUtils.h"

#include <QComboBox>

#include <algorithm>
#include <QIcon>

namespace {

QStringList columnTexts(const DBTable *table, const QString &column)
{
    QStringList texts;
    // Without a table the list is empty, so a fill can still offer the current and extra texts.
    if (!table)
        return texts;
    texts.reserve(qsizetype(table->rows().size()));
    for (const auto &row : table->rows())
        texts << row->text(column);
    return texts;
}

} // namespace

QStringList gUniqueTexts(const DBTable *table, const QString &column, const QString &current,
                         bool withExtra, const QString &extra)
{
    QStringList texts = columnTexts(table, column);
    if (!current.isEmpty()) {
        // With extra "All" and current "all", current isn't added, as the extra entry put in front
        // below already stands for it.
        if (!withExtra || current.compare(extra, Qt::CaseInsensitive) != 0)
            texts << current;
    }
    utUniqueStringList(texts);
    utSortLowerStringList(texts);
    if (withExtra)
        texts.prepend(extra);
    return texts;
}

void gComboFill(QComboBox *box, const DBTable *table, const QString &column,
                const QString &current, bool withExtra, const QString &extra)
{
    if (!box)
        return;
    const QStringList texts = gUniqueTexts(table, column, current, withExtra, extra);
    box->clear();
    box->addItems(texts);
}

void gComboFill(QComboBox *box, const DBTable *table, const QString &column, bool withExtra,
                const QString &extra)
{
    gComboFill(box, columnTexts(table, column), withExtra, extra);
}

void gComboFill(QComboBox *box, const QStringList &list, bool withExtra, const QString &extra)
{
    if (!box)
        return;
    QStringList texts = list;
    utUniqueStringList(texts);
    utSortLowerStringList(texts);
    box->clear();
    if (withExtra)
        texts.prepend(extra);
    box->addItems(texts);
}

bool gComboSetText(QComboBox *box, const QString &text, bool skipFirst)
{
    if (!box)
        return false;
    for (int i = skipFirst ? 1 : 0; i < box->count(); ++i) {
        if (utStrCmp(box->itemText(i), text) == 0) {
            box->setCurrentIndex(i);
            return true;
        }
    }
    // The fallback is item 0 even with skipFirst; an empty combo has nothing to select and gets
    // -1.
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    return false;
}

bool gComboHasText(QComboBox *box, const QString &text, int from)
{
    if (!box)
        return false;
    for (int i = qMax(0, from); i < box->count(); ++i) {
        if (utStrCmp(box->itemText(i), text) == 0)
            return true;
    }
    return false;
}

namespace {

// The width of the item's own picture, whatever size the combo shows it in;
// a picture without a size of its own (a scalable one) counts as shown.
int pictureWidth(const QIcon &icon, const QSize &shown)
{
    int width = 0;
    // Pictures 16 and 32 wide give 32; an icon that lists no sizes leaves 0 and is measured at the
    // shown size.
    for (const QSize &size : icon.availableSizes())
        width = qMax(width, size.width());
    return width > 0 ? width : icon.actualSize(shown).width();
}

} // namespace

int gComboWidth(QComboBox *box)
{
    if (!box)
        return 0;
    const QFontMetrics fm(box->font());
    int m = -1;
    for (int i = 0; i < box->count(); ++i) {
        int w = fm.horizontalAdvance(box->itemText(i));
        const QIcon icon = box->itemIcon(i);
        if (!icon.isNull())
            w += pictureWidth(icon, box->iconSize());
        m = qMax(m, w);
    }
    // A widest text of 80 with a picture 16 wide gives 96 + 30 = 126. With no items m is still -1,
    // hence 29; items that all measure 0 get no padding.
    if (m != 0)
        m += 30;
    return m;
}

void gWidenCombo(QComboBox *box)
{
    // The box must not be null here. The minimum only grows: 150 stays 150 when 126 is needed.
    box->setMinimumWidth(std::max(box->minimumWidth(), gComboWidth(box)));
}
