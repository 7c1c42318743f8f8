#pragma once

#include <QColor>
#include <QStyledItemDelegate>
#include <QTreeWidgetItem>

class DBRow;

// A list row standing for one server row, drawn in its own text colour
// (kept when the row is selected) and optionally in bold. The server row is
// not owned.
class VpbColorListViewItem : public QTreeWidgetItem
{
public:
    VpbColorListViewItem(QTreeWidget *parent, DBRow *row, bool bold = false);
    VpbColorListViewItem(QTreeWidgetItem *parent, DBRow *row, bool bold = false);
    VpbColorListViewItem(QTreeWidget *parent, QTreeWidgetItem *after, DBRow *row, bool bold = false);
    VpbColorListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, DBRow *row,
                         bool bold = false);
    VpbColorListViewItem(QTreeWidget *parent, DBRow *row, const QString &text0,
                         const QString &text1, const QString &text2, bool bold = false);
    VpbColorListViewItem(QTreeWidget *parent, DBRow *row, const QColor &color, bool bold = false);
    VpbColorListViewItem(QTreeWidgetItem *parent, DBRow *row, const QColor &color,
                         bool bold = false);
    VpbColorListViewItem(QTreeWidget *parent, QTreeWidgetItem *after, DBRow *row,
                         const QColor &color, bool bold = false);
    VpbColorListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, DBRow *row,
                         const QColor &color, bool bold = false);
    VpbColorListViewItem(QTreeWidget *parent, DBRow *row, const QColor &color,
                         const QString &text0, const QString &text1, const QString &text2,
                         bool bold = false);
    ~VpbColorListViewItem() override;

    // Foreground: the row's colour; font: bold on this row only.
    QVariant data(int column, int role) const override;

    const QColor &color() const { return m_color; }
    bool isBold() const { return m_bold; }
    bool hasColor() const { return m_hasColor; }

    // The item role that marks a row whose colour holds when selected.
    static constexpr int KeepColorRole = Qt::UserRole + 0x5c0;

    QColor m_color;
    bool m_bold = false;
    bool m_hasColor = false;
    DBRow *m_row = nullptr;

private:
    void init(DBRow *row, const QColor &color, bool hasColor, bool bold);
};

// Installed on a view by its first coloured row (when the view still has
// its default delegate): a selected coloured row draws its text in its own
// colour.
class VpbColorRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

    // Installs the delegate on `view` unless it has a delegate of its own.
    static void install(QTreeWidget *view);
};
