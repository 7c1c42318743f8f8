#pragma once

#include "ui_TServiceDlg.h"

#include <QDialog>

// The generated layout of the service dialog: the Properties tab (name,
// start-up type, listen entries) and the Access tab (address group,
// anonymous access, connection limit).
class TServiceDlg : public QDialog, public Ui::TServiceDlg
{
    Q_OBJECT

public:
    explicit TServiceDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotEdit();
    virtual void slotOnlyAddressGroup();
    virtual void slotMaxConnectionsChecked();

protected slots:
    virtual void languageChange();
};
