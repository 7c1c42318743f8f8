#pragma once

#include "ui_TSelectGroupDlg.h"

#include <QDialog>

// The choice of groups for an account, or of users for a group
// (TSelectGroupDlg.ui).
class TSelectGroupDlg : public QDialog, public Ui::TSelectGroupDlg
{
    Q_OBJECT

public:
    explicit TSelectGroupDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotSelectionChanged();

protected slots:
    virtual void languageChange();
};
