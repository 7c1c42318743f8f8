#pragma once

#include "ui_TUserDirServiceDlg.h"

#include <QDialog>

class VCheckListItem;

// The generated layout of the activation picker: the search and the inactive directory entries with their check boxes, over Check Selected, Uncheck Selected, OK
// and Cancel.
class TUserDirServiceDlg : public QDialog, public Ui::TUserDirServiceDlg
{
    Q_OBJECT

public:
    explicit TUserDirServiceDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotUncheckSelected();
    virtual void slotCheckSelected();
    virtual void slotEnableOk(VCheckListItem *item);
    virtual void slotUpdateList();
    virtual void slotSearchChanged();
    virtual void slotSearchExecute();

protected slots:
    virtual void languageChange();
};
