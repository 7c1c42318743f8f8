#pragma once

#include "VListViewItem.h"

#include <QHash>
#include <QPixmap>
#include <QString>

class VListView;
struct DomainState;

// One domain of the domains window's list (alias rows get no item). The
// primary domain stays the first row in either sort order and is shown in
// blue; limits read as texts ("Global limit", "Unlimited") and sort by
// their meaning. The per-domain state belongs to the window.
class DomainItem : public VListViewItem
{
public:
    // The "Aliases" cell of each domain, by its name in lower case; made once
    // per filling of the list.
    using AliasIndex = QHash<QString, QString>;

    DomainItem(VListView *list, DBRow *row, VCols *cols, DomainState *state,
               const AliasIndex *aliases);

    bool showCol(const VCol &col) override;
    void show() override;
    bool operator<(const QTreeWidgetItem &other) const override;
    bool sortsByText(int column) const override;

    DomainState *state() const { return m_state; }
    // The given row (this item's own without one) has "Type" 0.
    bool isPrimary(const DBRow *row = nullptr) const;

    // Cell texts.
    static QString type(const QString &value);
    QString mode(const QString &value) const;
    QString alias() const;
    static QString maxMessageSize(const QString &value);
    static QString deletedMsgExpiration(const QString &value);
    static QString maxUserCount(const QString &value);
    // -1, 0 or 1: sizes from small to large, then the global limit (0), then
    // unlimited (1).
    int compareMaxMessageSize(const VBaseListItem *other) const;
    static int compareMaxMessageSize(qint64 a, qint64 b);

    // The domain icon, loaded once and shared by every row.
    static const QPixmap &pixmap();

private:
    DomainState *m_state = nullptr;
    const AliasIndex *m_aliases = nullptr;
};
