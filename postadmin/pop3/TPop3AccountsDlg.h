#pragma once

#include "ui_TPop3AccountsDlg.h"

#include <QDialog>

// The generated layout of the POP3 account dialog: the account and its
// delivery on "General", security, port, authentication and the download
// limits on "Advanced".
class TPop3AccountsDlg : public QDialog, public Ui::TPop3AccountsDlg
{
    Q_OBJECT

public:
    explicit TPop3AccountsDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotDefaultPort();
    virtual void slotSelect();
    virtual void slotEnableChanged();
    virtual void slotPortChanged();
    virtual void slotUnitsChanged();
    virtual void slotPortTextChanged();

protected slots:
    virtual void languageChange();
};
