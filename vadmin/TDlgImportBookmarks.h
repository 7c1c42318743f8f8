#pragma once

#include <QDialog>

class VPushButton;
class QTreeWidget;

// Form of the import dialog for the old bookmark store: the tree of
// folders and bookmarks above a row of buttons.
class TDlgImportBookmarks : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgImportBookmarks(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    QTreeWidget* m_list;
    VPushButton* m_btnSelectAll;
    VPushButton* m_btnSelectNone;
    VPushButton* m_btnImport;
    VPushButton* m_btnCancel;

public slots:
    virtual void slotSelectAll() {}
    virtual void slotSelectNone() {}

protected:
    void languageChange();
};
