#pragma once

#include "CColorItem.h"

class QComboBox;

// A colour swatch of the chart settings' line combos: an 80 x 16 colour
// item, drawn as its bar inset by 5 pixels.
class GListBoxItemGraph : public CColorItem
{
public:
    static constexpr int Width = 80;
    static constexpr int Height = 16;

    explicit GListBoxItemGraph(const QColor &color = QColor());

    // Appends the swatch to the combo; returns its index.
    int appendTo(QComboBox *combo) const { return CColorItem::append(combo, *this); }
};
