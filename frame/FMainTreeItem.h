#pragma once

#include "FIconSet.h"
#include "FLazyPixmap.h"

#include <QIcon>
#include <QPixmap>

#include <optional>
#include <QString>
#include <QTreeWidgetItem>

class FMainTree;

// One item of the navigation tree. Its one column holds its name and the
// small pixmap of its icon for the current mode and state. The pictures are
// decoded when first shown: the small one when the tree first asks for the
// item's icon, the banner when a window first shows it.
class FMainTreeItem : public QTreeWidgetItem
{
public:
    enum ItemType { Window = 0, InfoWindow = 1, Folder = 2, ServerLog = 3 };
    // The QTreeWidgetItem type of every navigation item.
    static constexpr int RttiType = QTreeWidgetItem::UserType + 100;

    // The item is put into `tree` (parent null) or `parent` at the place its
    // creation number gives; `after` is accepted for the definition interface,
    // siblings always stay in creation order.
    FMainTreeItem(FMainTree *tree, FMainTreeItem *after, ItemType type, int id, const QString &name,
                  const QString &description, const FIconSet &icons, const FLazyPixmap &banner);
    FMainTreeItem(FMainTreeItem *parent, FMainTreeItem *after, ItemType type, int id,
                  const QString &name, const QString &description, const FIconSet &icons,
                  const FLazyPixmap &banner);
    ~FMainTreeItem() override;

    // Until setPix() sets one, the icon is the small normal pixmap, made at
    // the first request.
    QVariant data(int column, int role) const override;

    virtual void setCurrentPixmap(const QPixmap &pixmap, FIconSet::Size size, FIconSet::Mode mode,
                                  FIconSet::State state);
    virtual QPixmap currentPixmap(FIconSet::Size size, FIconSet::Mode mode, FIconSet::State state) const;
    // Shows the small pixmap for the hover mode and the selection state.
    virtual void setPix();

    // Creation order: -1, 0 or 1.
    int compare(const FMainTreeItem *other) const;
    // An information page stays open.
    void setOpen(bool open);
    int depth() const;

    ItemType type() const { return m_type; }
    int id() const { return m_id; }
    const QString &name() const { return m_name; }
    const QString &description() const { return m_description; }
    QPixmap banner() const { return m_banner.pixmap(); }
    int key() const { return m_key; }
    bool isHover() const { return m_hover; }
    void setHover(bool hover) { m_hover = hover; }

    // Inserts `item` among the children of `parent` (or the top-level items
    // of `tree` when parent is null) before the first sibling created later.
    static void insertOrdered(QTreeWidget *tree, QTreeWidgetItem *parent, FMainTreeItem *item);

    // The banner pixmap: the icon, cut to 32 x 32, centred on the empty banner.
    static QPixmap createTopIcon(const QPixmap &icon);

    bool m_hover = false;
    ItemType m_type;
    int m_id;
    QString m_name;
    QString m_description;
    FIconSet m_icons;
    FLazyPixmap m_banner;
    int m_key;

private:
    void setUp(const QString &description);

    mutable std::optional<QIcon> m_firstIcon;
};

// A folder: its own icons while it is open.
class FMainTreeFolderItem : public FMainTreeItem
{
public:
    FMainTreeFolderItem(FMainTree *tree, FMainTreeItem *after, int id, const QString &name,
                        const QString &description, const FIconSet &closedIcons,
                        const FIconSet &openIcons, const FLazyPixmap &banner = FLazyPixmap());
    FMainTreeFolderItem(FMainTreeItem *parent, FMainTreeItem *after, int id, const QString &name,
                        const QString &description, const FIconSet &closedIcons,
                        const FIconSet &openIcons, const FLazyPixmap &banner = FLazyPixmap());

    QPixmap currentPixmap(FIconSet::Size size, FIconSet::Mode mode, FIconSet::State state) const override;

    FIconSet m_openIcons;
};
