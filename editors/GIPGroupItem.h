#pragma once

#include "GDefinitionItem.h"

class QPixmap;
class QRegularExpression;

// A row of the IP address groups editor: a group node, or one entry of a
// group (a host, a host name, a network, a range or another group).
class GIPGroupItem : public GDefinitionItem
{
public:
    using GDefinitionItem::GDefinitionItem;

    bool showCol(const VCol &col) override;

    // The group icon other windows put before group names (small: 14 pixels).
    static const QPixmap *pixmapIPGroup(bool small);
    // A stored host name: the name between single quotes.
    static const QRegularExpression &hostNamePattern();
    const QPixmap *pixmap() const;
    QString txtValue() const;
    QString txtDesc() const;

    // How a stored Value is shown in the list.
    static QString displayValue(const QString &value);
    // Which picture a stored Value gets: the group, host or range icon.
    static const QPixmap *valuePixmap(const QString &value);
};
