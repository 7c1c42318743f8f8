#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

// Form of the import dialog for the old bookmark store: the tree of
// folders and bookmarks above a row of buttons.
class TDlgImportBookmarks : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgImportBookmarks(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    QTreeWidget* m_list;
    QPushButton* m_btnSelectAll;
    QPushButton* m_btnSelectNone;
    QPushButton* m_btnImport;
    QPushButton* m_btnCancel;

public slots:
    virtual void slotSelectAll() {}
    virtual void slotSelectNone() {}

protected:
    void languageChange();
};
