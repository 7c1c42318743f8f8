#pragma once

#include "ui_TAliasDlg.h"

#include <QDialog>

// The generated layout of the alias dialog: the alias name, a description,
// the kind of target and one row per kind (an address with Select, a
// public folder, a mail plugin), OK and Cancel.
class TAliasDlg : public QDialog, public Ui::TAliasDlg
{
    Q_OBJECT

public:
    explicit TAliasDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotDeliverChanged();
    virtual void slotSelect();
    virtual void slotEnableChangedOK();

protected slots:
    virtual void languageChange();
};
