#pragma once

#include "CGraph1Item.h"

#include <QColor>
#include <QImage>
#include <QPixmap>

#include <memory>
#include <vector>

// The base of the charts: the items in insertion order (owned), the margin
// and the palette of ten colours that items added without a valid colour
// take in turn.
class CGraph1
{
public:
    static constexpr int paletteSize = 10;

    CGraph1();
    virtual ~CGraph1();
    CGraph1(const CGraph1 &) = delete;
    CGraph1 &operator=(const CGraph1 &) = delete;

    // Appends an item; an invalid colour takes the palette colour of the
    // item's position (modulo the palette size).
    virtual bool addItem(long long value, const QColor &color, const QString &text);
    // The chart as a picture of exactly width x height on white.
    virtual QPixmap getPixmap(int width, int height, int quality) = 0;

    int itemCount() const { return int(m_items.size()); }
    CGraph1Item *item(int index) const;

    // The sum of the visible items' values, and of all items' values.
    long long getItemsSum() const;
    long long getAllItemsSum() const;
    // The first visible item with the greatest value (the earliest of
    // equals); null when every item is hidden.
    CGraph1Item *getLargestItem() const;
    // Hides every item whose value is 0 or below.
    void hideItems();

    static QColor paletteColor(int index);
    // Each component times `factor`, truncated; an invalid colour unchanged.
    static QColor darker(const QColor &color, double factor);

protected:
    void appendItem(std::unique_ptr<CGraph1Item> item);
    // Removes and deletes the item (by identity); false when not held.
    bool removeItem(const CGraph1Item *item);

    std::vector<std::unique_ptr<CGraph1Item>> m_items;
    int m_margin = 0;
};
