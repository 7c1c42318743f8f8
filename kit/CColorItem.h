#pragma once

#include <QColor>
#include <QPixmap>
#include <QStyledItemDelegate>

class QComboBox;
class QPainter;
class QRect;

// A colour swatch of a colour combo: an item of the given size without
// text, drawn as a bar of the colour inset by 5 pixels on every side. In
// the combo's open list a selected swatch shows the highlight around its
// bar and the current one a focus frame; the closed combo shows only the
// bar.
class CColorItem
{
public:
    CColorItem(const QColor &color, int width, int height);

    const QColor &color() const { return m_color; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Paints the swatch into `rect`: with `inList`, the highlight behind a
    // selected swatch and the focus frame of the current one; the bar
    // always.
    void paint(QPainter *painter, const QRect &rect, bool inList, bool selected, bool current,
               const QPalette &palette, const QWidget *widget) const;
    // The bar alone, as the closed combo shows it.
    QPixmap pixmap() const;

    // Appends the swatch to the combo (which from then on draws its list
    // with swatches); returns its index. A screen reader names the entry by
    // its colour (colorName).
    static int append(QComboBox *combo, const CColorItem &item);
    // The colour of a swatch of the combo; invalid for another item.
    static QColor colorAt(const QComboBox *combo, int index);
    // The words a screen reader says for a swatch: "Red 255, green 0,
    // blue 0".
    static QString colorName(const QColor &color);

    static constexpr int ColorRole = Qt::UserRole + 17;
    static constexpr int Inset = 5;

    // The combo list's painter of swatches.
    class Delegate : public QStyledItemDelegate
    {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        void paint(QPainter *painter, const QStyleOptionViewItem &option,
                   const QModelIndex &index) const override;
        QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    };

private:
    QColor m_color;
    int m_width;
    int m_height;
};
