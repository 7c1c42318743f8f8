#pragma once

#include "TDlgImportBookmarks.h"

#include <QIcon>
#include <QString>

class ImportItem;
class OldBookmarks;
class QTreeWidgetItem;

// The import of the old bookmark store: shows its folders and bookmarks as
// a tree under "Bookmarks menu" and "Bookmarks toolbar" and, on Import,
// turns every ticked bookmark into a launcher bookmark through the bookmark
// view (which asks before it replaces one). Names and fields that cannot
// become a bookmark file are skipped and listed in one box afterwards.
class DlgImportBookmarks : public TDlgImportBookmarks
{
    Q_OBJECT

public:
    explicit DlgImportBookmarks(QWidget* parent, const char* name = nullptr);

    // Fills the tree from the store's tables; the store's records get their
    // rows and must not outlive the dialog's use of them.
    void generateTree(OldBookmarks* store);

    // Why a row cannot become a bookmark file, or an empty text.
    static QString refusal(const ImportItem* row);

    // The main window's import command: reads the store, shows the dialog
    // modally when that worked, and imports. True when the dialog was
    // accepted.
    static bool importOldBookmarks(QWidget* parent);

    QTreeWidgetItem* menuRow() const { return m_menu; }
    QTreeWidgetItem* toolbarRow() const { return m_toolbar; }

public slots:
    void slotSelectAll() override;
    void slotSelectNone() override;
    void accept() override;

protected:
    // Hands one row to the bookmark view; false when it was skipped for one
    // of refusal()'s reasons (added to the summary) or not inserted.
    bool importBookmark(ImportItem* row);

private:
    void setChecks(Qt::CheckState state);
    void importRows(QTreeWidgetItem* row);

    QIcon m_folderIcon;
    QTreeWidgetItem* m_menu;
    QTreeWidgetItem* m_toolbar;
    QStringList m_skipped;
};
