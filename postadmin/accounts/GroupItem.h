#pragma once

#include "AccountRowTexts.h"
#include "VCheckListItem.h"
#include "VCol.h"
#include "VListViewItem.h"
#include "VpbColorListViewItem.h"
#include "VpbUtFormat.h"

#include <QBrush>
#include <QColor>
#include <QTreeWidget>

#include <type_traits>

class DBRow;
class VCols;

// A list row of one Group row, or of a group known only by its name (a
// group the user's Groups column names but the domain does not hold). B is
// VListViewItem or VCheckListItem. A row made from a name shows only its
// name, in its own colour also when selected (the list gets the coloured-row
// delegate).
template<class B>
class GroupItem : public B
{
    static_assert(std::is_base_of_v<VBaseListItem, B>);

public:
    // Bound to a row: every show() keeps a copy of the row as shown.
    GroupItem(QTreeWidget *list, DBRow *row, VCols *cols)
        requires std::is_same_v<B, VListViewItem>
        : B(list, row, cols)
    {
        this->m_keepShownRow = true;
    }
    // Made from a name.
    GroupItem(QTreeWidget *list, const QString &name, VCols *cols, bool remote, const QColor &color)
        requires std::is_same_v<B, VListViewItem>
        : B(list, nullptr, cols), m_name(name), m_remote(remote), m_color(color)
    {
        VpbColorRowDelegate::install(list);
    }
    GroupItem(QTreeWidget *list, DBRow *row, VCols *cols, bool flag)
        requires std::is_same_v<B, VCheckListItem>
        : B(list, row, cols, flag)
    {
        this->m_keepShownRow = true;
    }

    static const QPixmap &groupPixmap() { return AccountRowTexts::pixmap(AccountRowTexts::Group); }
    static const QPixmap &groupRemotePixmap()
    {
        return AccountRowTexts::pixmap(AccountRowTexts::GroupRemote);
    }

    bool isFromName() const { return this->getRow() == nullptr; }

    // The row's Name, or the name it was made from.
    QString name() const
    {
        return isFromName() ? m_name : this->rowText(QStringLiteral("Name"));
    }

    const QPixmap &pixmap() const { return AccountRowTexts::pixmap(iconKind()); }

    bool showCol(const VCol &col) override
    {
        const QString &column = col.m_name;
        const int section = col.m_section;
        if (isFromName()) {
            if (column == QLatin1String("Name")) {
                this->setSharedIcon(section, &AccountRowTexts::icon(iconKind()));
                this->setText(section, m_name);
            }
            return true;
        }
        if (column == QLatin1String("Name")) {
            this->setSharedIcon(section, &AccountRowTexts::icon(iconKind()));
            return false;
        }
        if (column == QLatin1String("Rights")) {
            this->setText(section, vpbUtRights(this->rowText(column)));
            return true;
        }
        if (column == QLatin1String("$RowSource")) {
            this->setText(section, showRowSource(this->rowText(column)));
            return true;
        }
        return false;
    }

    QString showRowSource(const QString &text) const { return AccountRowTexts::rowSourceText(text); }

    // A row made from a name: its colour, kept when selected.
    QVariant data(int column, int role) const override
    {
        if (isFromName() && m_color.isValid()) {
            if (role == Qt::ForegroundRole)
                return QBrush(m_color);
            if (role == VpbColorListViewItem::KeepColorRole)
                return true;
        }
        return B::data(column, role);
    }

    const QColor &color() const { return m_color; }
    bool isRemote() const { return m_remote; }

private:
    AccountRowTexts::Icon iconKind() const
    {
        const bool remote = isFromName()
            ? m_remote
            : AccountRowTexts::number(this->rowText(QStringLiteral("$RowSource"))) != 0;
        return remote ? AccountRowTexts::GroupRemote : AccountRowTexts::Group;
    }

    QString m_name;
    bool m_remote = false;
    QColor m_color;
};
