#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Layout of the column chooser: the list of columns with two arrow buttons
// beside it, Default, Show All, OK and Cancel below.
class TVDlgColumns : public QDialog
{
    Q_OBJECT

public:
    explicit TVDlgColumns(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~TVDlgColumns() override;

    QLabel *textLabel1 = nullptr;
    QTreeWidget *m_lvCols = nullptr;
    QPushButton *m_btnUp = nullptr;
    QPushButton *m_btnDown = nullptr;
    QFrame *Line4 = nullptr;
    QPushButton *m_btnReset = nullptr;
    QPushButton *m_btnShowAll = nullptr;
    QPushButton *m_btnOK = nullptr;
    QPushButton *m_btnCancel = nullptr;

public slots:
    virtual void slotDefault();
    virtual void slotUp();
    virtual void slotDown();
    virtual void slotSelectionChanged();
    virtual void slotShowAll();
    virtual void slotDoubleClicked(QTreeWidgetItem *item);

protected:
    void languageChange();
};
