#pragma once

#include "ui_TUserImportDlg.h"

#include <QDialog>

class VCheckListItem;

// The generated layout of the import picker: the template for the new users, the search, the directory users with their check boxes, over Check Selected, Uncheck Selected, OK
// and Cancel.
class TUserImportDlg : public QDialog, public Ui::TUserImportDlg
{
    Q_OBJECT

public:
    explicit TUserImportDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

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
