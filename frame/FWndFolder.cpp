#include "FWndFolder.h"

#include "DBConn.h"
#include "FFolderItem.h"
#include "FMainTree.h"
#include "FMainTreeItem.h"
#include "FSetMainTreeEvent.h"
#include "FWindow.h"
#include "UtGlobals.h"
#include "UtUtils.h"

#include <QCoreApplication>
#include <QListWidget>

FWndFolder::FWndFolder(QWidget *parent, const FMainTreeItem *folder)
    : TFWndFolder(parent, "FWndFolder")
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, m_ivChildren->palette().color(QPalette::Base));
    setPalette(pal);
    setAutoFillBackground(true);

    if (!folder)
        return;
    const int width = getMaxWordWidth(folder);
    if (m_ivChildren->gridSize().width() < width)
        m_ivChildren->setGridSize(QSize(width, m_ivChildren->gridSize().height()));
    // Hidden items are taken out of their folder, so every child is shown.
    for (int i = 0; i < folder->childCount(); ++i) {
        const QTreeWidgetItem *child = folder->child(i);
        if (child->type() != FMainTreeItem::RttiType)
            continue;
        const auto *item = static_cast<const FMainTreeItem *>(child);
        new FFolderItem(m_ivChildren, item->text(0),
                        item->currentPixmap(FIconSet::Large, FIconSet::Normal, FIconSet::Off), item->id());
    }
}

FWndFolder::~FWndFolder()
{
    if (DBConn *conn = db())
        conn->cancelRequests(this);
}

void FWndFolder::loadData(bool)
{
    if (DBConn *conn = db())
        conn->asynExec(QStringLiteral("select dummy from info"), this, &FWndFolder::slotCheckFinished);
    dataLoaded();
}

void FWndFolder::slotCheckFinished(DBReq *)
{
}

int FWndFolder::getMaxWordWidth(const FMainTreeItem *folder) const
{
    QStringList texts;
    for (int i = 0; i < folder->childCount(); ++i)
        texts << folder->child(i)->text(0);
    return utMaxWordWidth(texts, font());
}

void FWndFolder::slotDoubleClicked(QListWidgetItem *item)
{
    if (!item || item->type() != FFolderItem::RttiType)
        return;
    FWindow *window = utWnd();
    FMainTree *tree = window ? window->mainTree() : nullptr;
    if (tree)
        QCoreApplication::postEvent(tree, new FSetMainTreeEvent(static_cast<FFolderItem *>(item)->m_id));
}
