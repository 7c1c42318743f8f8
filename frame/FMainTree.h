#pragma once

#include "FIconSet.h"
#include "FMainTreeItem.h"

#include <QMap>
#include <QPixmap>
#include <QStack>
#include <QTreeWidget>

class UtDelayCaller;

// The navigation tree of the central window: the information page as root,
// the product's folders and sections, and the Logs folder. Every user action
// that would move the selection first asks the main window whether the
// current section may be left; the new selection is reported 180 ms after the
// last change; the item under the mouse is highlighted and reported; open
// folders are remembered per user in "/mainTreeItems".
class FMainTree : public QTreeWidget
{
    Q_OBJECT

public:
    struct TreeItem
    {
        FMainTreeItem *m_item = nullptr;
        FMainTreeItem *m_parent = nullptr;
        bool m_detached = false;
    };

    struct Param
    {
        FMainTreeItem *m_after = nullptr;
        FMainTreeItem::ItemType m_type = FMainTreeItem::Window;
        int m_id = 0;
        QString m_name;
        QString m_description;
        bool m_visible = true;
        FIconSet m_icons;
        FIconSet m_openIcons;
        FLazyPixmap m_banner;
    };

    static constexpr int LogFolderId = 10000;
    static constexpr int NotifyDelay = 180;

    // The width the names of the items now shown take, with their
    // indentation and icons.
    int shownNamesWidth() const { return sizeHintForColumn(0); }
    // The same for every item of the tree that is not hidden, those in
    // closed folders too.
    int allNamesWidth() const;

    explicit FMainTree(QWidget *parent = nullptr, const char *name = nullptr);
    ~FMainTree() override;

    // Definition, called by the product.
    void beginDefinition();
    FMainTreeItem *defineInfoWindow(int id, const QString &name, const QString &description,
                                    bool visible, const FIconSet &icons, const FLazyPixmap &banner);
    FMainTreeItem *defineFolderBegin(int id, const QString &name, const QString &description,
                                     bool visible, const FIconSet &closedIcons,
                                     const FIconSet &openIcons, const FLazyPixmap &banner);
    FMainTreeItem *defineFolderBegin(int id, const QString &name, const QString &description,
                                     bool visible);
    FMainTreeItem *defineWindow(int id, const QString &name, const QString &description, bool visible,
                                const FIconSet &icons, const FLazyPixmap &banner);
    FMainTreeItem *defineFolderEnd();
    void endDefinition();

    void setItemVisible(int id, bool visible);
    void setItem(int id, bool silent);
    // Anywhere in the tree; the path is not touched. Null for hidden items.
    FMainTreeItem *searchItem(int id);
    // Any item now in the tree with that id, also those made outside the
    // definition (the Logs folder and its logs); null when there is none.
    FMainTreeItem *findTreeItem(int id) const;
    // Below `parent`, opening the folders on the way and building the path.
    FMainTreeItem *searchItem(FMainTreeItem *parent, int id);

    void loadSettings();
    void saveSettings();
    bool logFolderShouldBeOpened() const;
    void deleteItems();

    FMainTreeItem *currentTreeItem() const { return m_current; }
    // The node the definition left open (the information page), if any.
    FMainTreeItem *folderStackTop() const { return m_folders.isEmpty() ? nullptr : m_folders.top(); }
    FMainTreeItem *hoverItem() const { return m_hoverItem; }
    const QString &path() const { return m_path; }
    // Whether the item is defined and not hidden.
    bool isItemShown(int id) const;

    // A pixmap of the program's image collection by name; the built-in folder
    // images and the empty banner are drawn when the collection lacks them.
    static QPixmap collectionPixmap(const QString &name);

signals:
    void signalSelectionChanged(FMainTreeItem *item, const QString &path);
    void signalOnItem(FMainTreeItem *item);

protected slots:
    void slotOnItem(QTreeWidgetItem *item);
    void slotOnViewport();
    void slotSelectionChanged(QTreeWidgetItem *item);
    void slotEmitChange();
    void slotExpanded(QTreeWidgetItem *item);
    void slotCollapsed(QTreeWidgetItem *item);

protected:
    template <class T>
    FMainTreeItem *createItemEx(const Param &param);
    // The parameters every definition shares, placed after the current item.
    Param definitionParam(FMainTreeItem::ItemType type, int id, const QString &name,
                          const QString &description, bool visible, const FIconSet &icons,
                          const FLazyPixmap &banner) const;

    void customEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    bool askCanChange() const;
    bool onExpandMark(FMainTreeItem *item, const QPoint &pos) const;
    void clearHover(FMainTreeItem *item);
    void openFolder(FMainTreeItem *item);
    // The items in display order, children of closed items left out.
    QList<FMainTreeItem *> displayOrder() const;

    FMainTreeItem *m_after = nullptr;
    QStack<FMainTreeItem *> m_folders;
    FMainTreeItem *m_hoverItem = nullptr;
    FMainTreeItem *m_lastHoverItem = nullptr;
    FMainTreeItem *m_current = nullptr;
    FMainTreeItem *m_previous = nullptr;
    QString m_path;
    bool m_pressed = false;
    QMap<int, TreeItem> m_items;
    UtDelayCaller *m_delay = nullptr;
};
