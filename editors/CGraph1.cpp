/*
 * Stores the items of a chart, owned in insertion order, and computes the figures a drawing needs
 * from them. A drawing calls hideItems() first, because getItemsSum() and getLargestItem() skip
 * hidden items and would otherwise take in values of 0 or below.
 */
#include "CGraph1.h"

#include <algorithm>

namespace {

constexpr QRgb pieChartPalette[CGraph1::paletteSize] = {
    qRgb(255, 0, 0),   qRgb(255, 153, 0), qRgb(255, 255, 0), qRgb(51, 255, 0), qRgb(0, 255, 102),
    qRgb(0, 255, 255), qRgb(0, 120, 255), qRgb(50, 0, 255),  qRgb(204, 0, 255), qRgb(255, 0, 152),
};

} // namespace

CGraph1::CGraph1() = default;

CGraph1::~CGraph1() = default;

bool CGraph1::addItem(long long value, const QColor &color, const QString &text)
{
    const QColor used = color.isValid() ? color : paletteColor(itemCount());
    appendItem(std::make_unique<CGraph1Item>(value, used, text));
    return true;
}

CGraph1Item *CGraph1::item(int index) const
{
    return index >= 0 && index < itemCount() ? m_items[size_t(index)].get() : nullptr;
}

void CGraph1::appendItem(std::unique_ptr<CGraph1Item> item)
{
    m_items.push_back(std::move(item));
}

bool CGraph1::removeItem(const CGraph1Item *item)
{
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [item](const std::unique_ptr<CGraph1Item> &held) { return held.get() == item; });
    if (it == m_items.end())
        return false;
    // Erasing destroys the item, so other pointers to it dangle from here on.
    m_items.erase(it);
    return true;
}

long long CGraph1::getItemsSum() const
{
    long long sum = 0;
    for (const auto &i : m_items)
        if (!i->m_hidden)
            sum += i->m_value;
    return sum;
}

long long CGraph1::getAllItemsSum() const
{
    long long sum = 0;
    for (const auto &i : m_items)
        sum += i->m_value;
    return sum;
}

CGraph1Item *CGraph1::getLargestItem() const
{
    CGraph1Item *largest = nullptr;
    for (const auto &i : m_items) {
        if (i->m_hidden)
            continue;
        if (!largest || i->m_value > largest->m_value)
            largest = i.get();
    }
    return largest;
}

void CGraph1::hideItems()
{
    // The flag is set here and not cleared again, so raising a value later does not bring its item
    // back.
    for (const auto &i : m_items)
        if (i->m_value <= 0)
            i->m_hidden = true;
}

QColor CGraph1::paletteColor(int index)
{
    // The second modulo keeps negative indexes inside the table: -1 gives -1, then 9; 12 gives 2.
    const int slot = ((index % paletteSize) + paletteSize) % paletteSize;
    return QColor(pieChartPalette[slot]);
}

QColor CGraph1::darker(const QColor &color, double factor)
{
    if (!color.isValid())
        return color;
    // A factor from 0 to 1 keeps the components within QColor's range; 255 at 0.707106 becomes
    // 180. The result is opaque.
    return QColor(int(factor * color.red()), int(factor * color.green()), int(factor * color.blue()));
}
