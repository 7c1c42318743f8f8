/*
 * Shows the old store as a tree and turns its ticked rows into bookmarks. importOldBookmarks()
 * loads the store, has generateTree() create the rows and runs the dialog modally. The select
 * slots set the ticks through setChecks(). accept() walks the tree with importRows(), which hands
 * ticked rows to importBookmark(); the reasons that refusal() gives there collect in m_skipped for
 * one closing message. Skipped rows do not keep the dialog open.
 */
#include "DlgImportBookmarks.h"

#include "Bookmark.h"
#include "BookViewOperations.h"
#include "ImportItem.h"
#include "OldBookmarks.h"
#include "ProductTable.h"
#include "UtDialogs.h"
#include "VDialogModality.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>
#include <vector>

// Q_INIT_RESOURCE may not be used inside a namespace, hence a function outside the anonymous one.
// It registers the images before the constructor loads an icon from them.
static void initImportImages()
{
    Q_INIT_RESOURCE(importimages);
}

namespace {

// Keys up to this number are neither the user's folders nor items.
constexpr int lastReservedKey = 10;

bool hasLineBreakOrNul(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(u'\0'));
}

// A name as it can be shown in rich text: control characters written as
// \xNN, the rest escaped.
QString visibleName(const QString& name)
{
    // A tab, code 9, becomes \x09. Two digits are enough, as the control characters end at 9f.
    QString out;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out.toHtmlEscaped();
}

// A top-level row has depth 0, its children depth 1.
int depthOf(const QTreeWidgetItem* row)
{
    int depth = 0;
    for (const QTreeWidgetItem* p = row->parent(); p; p = p->parent())
        ++depth;
    return depth;
}

} // namespace

DlgImportBookmarks::DlgImportBookmarks(QWidget* parent, const char* /*name*/)
    : TDlgImportBookmarks(VDialogModality::getInstance()->getParent(parent),
                          Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint)
{
    initImportImages();
    setObjectName(QStringLiteral("DlgBookmarkImport"));
    m_folderIcon = QIcon(QStringLiteral(":/images/folderclosed.png"));
    m_list->setSortingEnabled(false);
    m_list->setRootIsDecorated(true);

    // The two branch rows, like the folder rows later, lose their check box: ticks belong to
    // bookmarks alone.
    m_menu = new QTreeWidgetItem(m_list, {tr("Bookmarks menu")});
    m_menu->setIcon(0, m_folderIcon);
    m_menu->setFlags(m_menu->flags() & ~Qt::ItemIsUserCheckable);
    m_toolbar = new QTreeWidgetItem(m_list, {tr("Bookmarks toolbar")});
    m_toolbar->setIcon(0, m_folderIcon);
    m_toolbar->setFlags(m_toolbar->flags() & ~Qt::ItemIsUserCheckable);
}

void DlgImportBookmarks::generateTree(OldBookmarks* store)
{
    m_menu->setExpanded(true);
    m_toolbar->setExpanded(true);

    // The placement keeps each folder's rows in the store's order as long as
    // the store lists a folder's contents together.
    std::vector<QTreeWidgetItem*> lastAtDepth{m_menu};
    // lastAtDepth holds the row placed last at each depth, with the menu branch at index 0.
    // Entries deeper than lastDepth can belong to an earlier folder, so place() does not use them.
    int lastDepth = 0;
    QTreeWidgetItem* last = m_menu;
    const auto place = [&](QTreeWidgetItem* parent, QTreeWidgetItem* row) {
        // Example: folder A, its item x, then folder B, with both folders in the menu. A has depth
        // 1 and the menu row as reference, which is no child of the menu, so A goes to index 0. x
        // has depth 2 and A as reference, so it becomes A's first child. B has depth 1 again,
        // finds A in lastAtDepth[1] and goes right behind it.
        const int depth = depthOf(parent) + 1;
        QTreeWidgetItem* reference =
            lastDepth >= depth && std::size_t(depth) < lastAtDepth.size() ? lastAtDepth[std::size_t(depth)] : last;
        if (reference && reference->parent() == parent)
            parent->insertChild(parent->indexOfChild(reference) + 1, row);
        else
            parent->insertChild(0, row);
        if (lastAtDepth.size() <= std::size_t(depth))
            lastAtDepth.resize(std::size_t(depth) + 1);
        lastAtDepth[std::size_t(depth)] = row;
        lastDepth = depth;
        last = row;
    };
    // A folder that does not exist (yet) when its row is placed stands for
    // the menu branch.
    const auto folderRow = [&](int number) -> QTreeWidgetItem* {
        const b_folder* folder = number > lastReservedKey ? store->m_folders.find(number) : nullptr;
        return folder && folder->treeItem ? folder->treeItem : m_menu;
    };

    // The sign tells the kinds apart: keys above lastReservedKey are folders, negative keys are
    // items, and 0 to 10 get no row here.
    for (const int key : std::as_const(store->m_order)) {
        if (key > lastReservedKey) {
            b_folder* folder = store->m_folders.find(key);
            if (!folder)
                continue;
            QTreeWidgetItem* parent = folderRow(folder->parent);
            auto* row = new QTreeWidgetItem({folder->name});
            row->setIcon(0, m_folderIcon);
            row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable);
            // Shows the expander even on a folder without children.
            row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            place(parent, row);
            // Expanding works only on a row that is already in the tree, so this has to follow
            // place().
            row->setExpanded(true);
            // From here on folderRow() finds this folder for the rows listed after it.
            folder->treeItem = row;
        } else if (key < 0) {
            b_mark* item = store->m_items.find(key);
            if (!item)
                continue;
            // Parent number 1 is tested first, because folderRow() would send it, like the other
            // reserved numbers, to the menu branch.
            QTreeWidgetItem* parent = item->parent == 1 ? m_toolbar : folderRow(item->parent);
            auto* row = new ImportItem(item->application, item->name, item->host, item->username, item->password,
                                       item->savePassword);
            place(parent, row);
            item->treeItem = row;
        }
    }
}

void DlgImportBookmarks::setChecks(Qt::CheckState state)
{
    for (QTreeWidgetItemIterator it(m_list); *it; ++it) {
        // The type is checked before the cast, since the iterator also visits folder and branch
        // rows.
        if ((*it)->type() != ImportItem::Type)
            continue;
        auto* row = static_cast<ImportItem*>(*it);
        if (row->isImportable())
            row->setCheckState(0, state);
    }
}

void DlgImportBookmarks::slotSelectAll()
{
    setChecks(Qt::Checked);
}

void DlgImportBookmarks::slotSelectNone()
{
    setChecks(Qt::Unchecked);
}

// The checks run in a fixed order and the first that fails gives the reason, so a row with several
// problems is listed once. Columns 0, 2 and 3 hold name, host and user name.
QString DlgImportBookmarks::refusal(const ImportItem* row)
{
    const QString name = row->text(0);
    if (hasLineBreakOrNul(name) || hasLineBreakOrNul(row->text(2)) || hasLineBreakOrNul(row->text(3))
        || hasLineBreakOrNul(row->m_password))
        return tr("contains a line break or NUL");
    if (!row->isImportable())
        return tr("its product has no bookmark files");
    static const QChar forbidden[] = {u'/', u'\\', u'*', u'?', u'"'};
    bool usable = isUsableBookmarkName(name);
    for (const QChar c : forbidden)
        usable = usable && !name.contains(c);
    if (!usable)
        return tr("the name cannot be a bookmark file name");
    return {};
}

bool DlgImportBookmarks::importBookmark(ImportItem* row)
{
    BookViewOperations* view = BookViewOperations::current();
    if (!view)
        return false;
    const QString why = refusal(row);
    if (!why.isEmpty()) {
        // Both parts are escaped because accept() shows the list as rich text.
        m_skipped << QStringLiteral("<nobr>%1: %2</nobr>").arg(visibleName(row->text(0)), why.toHtmlEscaped());
        return false;
    }
    return view->insertBookmark(std::make_unique<Bookmark>(row->text(0), row->m_appId, row->text(2), row->text(3),
                                                           row->m_password, row->m_savePassword));
}

void DlgImportBookmarks::importRows(QTreeWidgetItem* row)
{
    // Children are handled before the row itself, so ticked bookmarks are reached at any folder
    // depth.
    for (int i = 0; i < row->childCount(); ++i)
        importRows(row->child(i));
    if (row->type() == ImportItem::Type && row->checkState(0) == Qt::Checked)
        importBookmark(static_cast<ImportItem*>(row));
}

void DlgImportBookmarks::accept()
{
    // Starts each run with an empty list, so that the message names only rows of this run.
    m_skipped.clear();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        importRows(m_list->topLevelItem(i));
    if (!m_skipped.isEmpty()) {
        VDialogModality::getInstance()->messageBox(
            this, QMessageBox::Warning, tr("Bookmark Import"),
            tr("<nobr>These bookmarks were not imported:</nobr>") + QStringLiteral("<br>")
                + m_skipped.join(QStringLiteral("<br>")),
            Qt::RichText, QMessageBox::Ok);
    }
    QDialog::accept();
}

bool DlgImportBookmarks::importOldBookmarks(QWidget* parent)
{
    // Declared before the dialog and therefore destroyed after it, so the store exists as long as
    // the tree is shown. If loading fails, no dialog is built.
    OldBookmarks store(parent);
    if (!store.loadBookmarks())
        return false;
    DlgImportBookmarks dialog(parent);
    dialog.generateTree(&store);
    VDialogModality::getInstance()->beforeExec();
    const int result = UtDialogs::exec(&dialog);
    VDialogModality::getInstance()->afterExec();
    return result == QDialog::Accepted;
}
